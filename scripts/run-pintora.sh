#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the card editor. Without a display it
# says how to run under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh

cmake --preset release -DPINTORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

program="$root/build/release/editor/Pintora"
if [[ ! -x "$program" ]]; then
  echo "Built everything there is so far; the card editor Pintora is not there yet."
  exit 0
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display. Run it under a virtual one:  xvfb-run -a -s '-screen 0 1280x1024x24' $0"
  exit 1
fi
# Without a login session (a bare root shell, a container) the toolkit wants a private runtime
# folder and warns when there is none.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi
# The standard card is read from Data/Land1/Edit1.bmp in the working directory.
cd "$root/build/release/editor"
exec "$program" "$@"
