#!/bin/sh
# Plays every corpus metafile with the GDI oracle (playwmf at the picture's natural size) and
# with our player, and prints the share of differing pixels per file. Text is drawn with the
# toolkit's fonts when wmf-compare-qt is built (a build with the forms layer), else with the
# stand-in that paints only the background boxes.
#
#   tools/wmf-compare/compare.sh BUILD_DIR [SHARED_DIR] [OUT_DIR]
#
# Needs Wine (the oracle); not run in CI.
set -eu
build=${1:?build directory}
shared=${2:-$(dirname "$0")/../../../shared}
out=${3:-${TMPDIR:-/tmp}/wmf-compare}
tool="$build/tools/wmf-compare/wmf-compare"
renderer="$tool"
[ -x "$build/tools/wmf-compare/wmf-compare-qt" ] && renderer="$build/tools/wmf-compare/wmf-compare-qt"
oracle="$shared/tools/gdi-oracle/gdi-oracle"
mkdir -p "$out"
for wmf in "$shared"/corpus/wmf/*.wmf; do
  name=$(basename "$wmf" .wmf)
  set -- $("$tool" size "$wmf")
  w=$1 h=$2
  if [ "$w" -le 0 ] || [ "$h" -le 0 ]; then
    echo "$name: no natural size"
    continue
  fi
  printf 'surface %s %s 24\nplaywmf %s 0 0 %s %s\n' "$w" "$h" "$wmf" "$w" "$h" > "$out/$name.gdi"
  "$renderer" render "$wmf" "$out/$name.ours.bmp" "$w" "$h"
done
"$oracle" --batch "$out" > /dev/null || true
for wmf in "$shared"/corpus/wmf/*.wmf; do
  name=$(basename "$wmf" .wmf)
  [ -f "$out/$name.bmp" ] || continue
  printf '%-32s %5sx%-5s %s\n' "$name" "$(sed -n 1p "$out/$name.gdi" | cut -d' ' -f2)" \
    "$(sed -n 1p "$out/$name.gdi" | cut -d' ' -f3)" \
    "$("$tool" diff "$out/$name.bmp" "$out/$name.ours.bmp")"
done
