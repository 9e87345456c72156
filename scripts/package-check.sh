#!/usr/bin/env bash
# Builds the Debian package and tries it on a fresh Debian 12: a minimal system made with
# debootstrap (once, then copied afresh for every check), the package installed there with
# apt-get, and both programs started from their menu entries under Xvfb, in the home folder, the
# desktop's MIME queries asked for the editor, and a card file opened with `pintora FILE`
# (tests/e2e/test_installed_*.py with E2E_INSTALLED_PREFIX=/usr).
# Runs as root; uses the Debian mirror this machine's apt uses. Takes a few minutes the first
# time (debootstrap), about two after.
#
# Usage: scripts/package-check.sh [build folder]   (default build/release, built first)
# PACKAGE_CHECK_DIR: where the systems are kept (default /var/tmp/pintora-package-check).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build/release}
base=${PACKAGE_CHECK_DIR:-/var/tmp/pintora-package-check}
[[ $(id -u) -eq 0 ]] || { echo "package-check.sh needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap

mirror=""
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
  mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
fi
if [[ -z $mirror && -f /etc/apt/sources.list ]]; then
  mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
fi
[[ -n $mirror ]] || { echo "no Debian mirror in this machine's apt sources" >&2; exit 1; }

cmake --build "$build" -j "$(nproc)" >/dev/null
package_dir=$(mktemp -d)
(cd "$build" && cpack -G DEB -B "$package_dir" >/dev/null)
package=$(ls "$package_dir"/*.deb)

pristine=$base/bookworm
if [[ ! -x $pristine/usr/bin/apt-get ]]; then
  rm -rf "$pristine"
  mkdir -p "$base"
  debootstrap --variant=minbase bookworm "$pristine" "$mirror"
fi

system=$base/check
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  # Only once nothing is mounted inside any more.
  if ! grep -q " $system/" /proc/mounts; then rm -rf "$system"; fi
  rm -rf "$package_dir"
}
trap cleanup EXIT
rm -rf "$system"
cp -a "$pristine" "$system"
for fs in proc dev dev/pts; do
  mount --bind "/$fs" "$system/$fs"
  mounted+=("$system/$fs")
done
cp /etc/resolv.conf "$system/etc/resolv.conf"
cp "$package" "$system/tmp/"
mkdir -p "$system/opt/check"
cp tests/e2e/e2e*.py tests/e2e/test_installed_*.py "$system/opt/check/"

in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }
in_system apt-get update -qq
# The package alone, with what it depends on: this is what a user's machine installs.
in_system apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$package")" \
  >"$base/install.log" 2>&1 || { cat "$base/install.log"; exit 1; }
echo "installed $(basename "$package") on a fresh Debian 12"
# Then the display server, window manager and tools the check drives it with, and what a desktop
# answers "which programs open this file?" with: the MIME cache made from the menu entries
# (desktop-file-utils, which notices the package's entries by its trigger), gio and xdg-mime.
in_system apt-get install -y -qq --no-install-recommends xvfb xauth openbox xdotool x11-apps \
  x11-utils imagemagick python3 python3-pil desktop-file-utils libglib2.0-bin xdg-utils \
  >>"$base/install.log" 2>&1 \
  || { cat "$base/install.log"; exit 1; }
status=0
for check in "$system"/opt/check/test_installed_*.py; do
  in_system env E2E_INSTALLED_PREFIX=/usr E2E_ARTIFACTS=/tmp/artifacts \
    E2E_DISPLAY_RANGE="${E2E_DISPLAY_RANGE:-81-99}" XDG_RUNTIME_DIR=/tmp \
    python3 "/opt/check/$(basename "$check")" || status=$?
done
# The screenshots of both programs as started there, kept for a look.
rm -rf "$base/screenshots"
cp -r "$system/tmp/artifacts" "$base/screenshots" 2>/dev/null &&
  echo "screenshots in $base/screenshots"
exit $status
