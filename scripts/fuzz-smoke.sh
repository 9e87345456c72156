#!/usr/bin/env bash
# fuzz-smoke.sh SECONDS: builds the fuzz preset and runs every fuzz_* target for SECONDS seconds,
# seeded from the shared corpus. Exits non-zero when a target finds a crash, a leak, a timeout
# or runs out of memory; the input that did it is kept under the build folder's fuzz-findings/.
# FUZZ_BUILD_DIR chooses another build folder (default build/fuzz); PINTORA_SHARED_DIR the
# corpus (default ../shared beside the checkout).
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${FUZZ_BUILD_DIR:-build/fuzz}
shared=${PINTORA_SHARED_DIR:-$root/../shared}
jobs=${FUZZ_JOBS:-4}

cmake --preset fuzz -B "$build" >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}" -j "$jobs"

# Seeds per target: the corpus folder whose files the target reads.
seeds_for() {
  case "$1" in
    fuzz_bmp) echo "$shared/corpus/bmpsuite" ;;
    # The slow files made by an earlier fuzzing run keep the player's time bound under test.
    fuzz_wmf) echo "$shared/corpus/wmf $shared/corpus/wmf-slow" ;;
    # The suite's reference pictures of its bitmaps.
    fuzz_png) echo "$shared/corpus/bmpsuite/ref" ;;
    *) echo "" ;;
  esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
  seed_dir="$work/$target-seeds"
  corpus_dir="$work/$target-corpus"
  mkdir -p "$seed_dir" "$corpus_dir"
  for source_dir in $(seeds_for "$target"); do
    if [[ -d "$source_dir" ]]; then
      if [[ $target == fuzz_png ]]; then
        find "$source_dir" -type f -name '*.png' -exec cp {} "$seed_dir/" \;
      else
        find "$source_dir" -type f ! -name '*.md' ! -name '*.png' ! -name '*.jpg' \
          -exec cp {} "$seed_dir/" \;
      fi
    fi
  done
  echo "== $target: $seconds s, $(ls "$seed_dir" | wc -l) seeds"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
      -artifact_prefix="$findings/$target-" -print_final_stats=1 \
      "$corpus_dir" "$seed_dir" 2>"$work/$target.log"; then
    tail -40 "$work/$target.log"
    echo "== $target: FINDING (input kept in $findings)"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work/$target.log" || true
  fi
done
exit $status
