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
  echo "No display. Run it under a virtual one:  xvfb-run -s '-screen 0 1280x1024x24' $0"
  exit 1
fi
# The standard card is read from Data/Land1/Edit1.bmp in the working directory.
cd "$root/build/release/editor"
exec "$program" "$@"
