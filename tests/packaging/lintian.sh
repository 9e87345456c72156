#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack and checks it with lintian: no error
# and no warning. Usage: lintian.sh <build folder>. Exits 77 (skipped) when lintian or dpkg-deb is
# missing.
set -uo pipefail
build=$1
for tool in lintian dpkg-deb cpack; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  exit 1
fi
package=$(ls "$work"/*.deb)
# What the package holds: both programs, their menu entries and icons, the standard card.
listing=$(dpkg-deb -c "$package")
for path in ./usr/bin/Pintora ./usr/bin/Keyvane ./usr/share/pintora/Data/Land1/Edit1.bmp \
    ./usr/share/applications/org.vellmoor.Pintora.desktop \
    ./usr/share/applications/org.vellmoor.Keyvane.desktop \
    ./usr/share/metainfo/org.vellmoor.Pintora.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.vellmoor.Keyvane.png \
    ./usr/share/icons/hicolor/16x16/apps/org.vellmoor.Pintora.png; do
  grep -q " $path\$" <<<"$listing" || { echo "the package lacks $path"; status=1; }
done
# The commands in lower case, as links to the programs, with their manual pages.
for link in "./usr/bin/pintora -> Pintora" "./usr/bin/keyvane -> Keyvane" \
    "./usr/share/man/man6/pintora.6.gz -> Pintora.6.gz" \
    "./usr/share/man/man6/keyvane.6.gz -> Keyvane.6.gz"; do
  grep -q " $link\$" <<<"$listing" || { echo "the package lacks the link $link"; status=1; }
done
# What the programs need at run time beyond the libraries they link: the platform plugins, the
# fonts and the toolkit's German texts; the Wayland plugin is recommended.
depends=$(dpkg-deb -f "$package" Depends)
for need in qt6-qpa-plugins fonts-liberation qt6-translations-l10n; do
  grep -qE "(^|, )$need(\$|,| )" <<<"$depends" || { echo "Depends lacks $need: $depends"; status=1; }
done
recommends=$(dpkg-deb -f "$package" Recommends)
grep -qE "(^|, )qt6-wayland(\$|,| )" <<<"$recommends" ||
  { echo "Recommends lacks qt6-wayland: $recommends"; status=1; }
report=$(lintian --tag-display-limit 0 "$package" 2>&1 | grep -v "running with root privileges")
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "$report"
  exit 1
fi
[[ -n $report ]] && echo "$report"
exit ${status:-0}
