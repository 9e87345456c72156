#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Widget tests run under Qt's
# offscreen platform; tests that need a real display get an Xvfb server started here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh --test

jobs=$(nproc)
cmake --preset release -DPINTORA_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$jobs"

export QT_QPA_PLATFORM=offscreen
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export PINTORA_TEST_DISPLAY=:97
fi

ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

if [[ -x scripts/fuzz-smoke.sh ]]; then
  scripts/fuzz-smoke.sh 30
fi
