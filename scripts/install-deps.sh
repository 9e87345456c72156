#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, skipping those that
# are already there. Runs as root (or through sudo when it is available).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
  fonts-liberation fonts-dejavu-core
  zlib1g-dev libpng-dev libjpeg-dev gzip
  xvfb xauth
)
wants() { [[ " ${*:2} " == *" $1 "* ]]; }
if wants --test "$@"; then
  packages+=(clang libclang-rt-14-dev)
  # The accessibility test: the message bus, the accessibility services and their Python binding.
  packages+=(dbus-daemon at-spi2-core python3-pyatspi)
  # The end-to-end suite (tests/e2e): a display server, a window manager, real input, screenshots
  # and the clipboard from outside, and a keyboard layout with dead keys for the input-method test.
  packages+=(openbox xdotool xclip x11-apps x11-utils imagemagick python3-pil x11-xkb-utils)
  # The package and its desktop files: CPack's library dependencies, the package checker and the
  # validators of menu entries and AppStream metadata.
  packages+=(dpkg-dev lintian desktop-file-utils appstream)
  # Window-manager requests (maximise, full screen, resize) sent from outside by the tests.
  packages+=(wmctrl)
  # Both programs as Wayland clients: the compositor (headless, and nested in Xvfb for real
  # input), the toolkit's Wayland plugin; the desktop's MIME queries of the installed entries.
  packages+=(weston qt6-wayland libglib2.0-bin xdg-utils)
  # A Wayland clipboard owner of the tests' own (the core protocol and xdg-shell), and one that
  # answers (wl-copy).
  packages+=(libwayland-dev wayland-protocols wl-clipboard)
fi
# The toolkit's own texts in German (buttons and labels of the file and colour dialogs), the
# platform's language; the programs need them at run time.
packages+=(qt6-translations-l10n)
if wants --bench "$@"; then
  packages+=(libbenchmark-dev libpixman-1-dev libstb-dev)
fi
# The paint programs that bench/peers/peers.py measures beside Pintora.
if wants --peers "$@"; then
  packages+=(mtpaint kolourpaint xvfb openbox xdotool x11-utils python3-pil)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Run this as root once (or install sudo): $0 ${*}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  # Through env, because sudo drops the caller's environment.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
