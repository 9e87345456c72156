#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Widget tests run under Qt's
# offscreen platform; a test that needs a real display starts an Xvfb server of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The benchmarks' packages too: their programs are built (not run) so that they cannot rot.
scripts/install-deps.sh --test --bench

# The BMP suite and the metafiles the tests read; without them those tests cannot tell anything.
shared=${PINTORA_SHARED_DIR:-$root/../shared}
if [[ ! -d "$shared/corpus" ]]; then
  # A plain clone: the tests that read the corpus skip, each naming the missing folder.
  echo "No test corpus at $shared/corpus: the tests that read it are skipped (put the shared" \
    "folder beside this checkout or name it in PINTORA_SHARED_DIR to run them)." >&2
fi
export PINTORA_SHARED_DIR=$shared

# Without a login session the toolkit wants a private runtime folder (the test programs also
# run while they are built, to list their tests).
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

jobs=$(nproc)
cmake --preset release -DPINTORA_BUILD_TESTS=ON -DPINTORA_BUILD_BENCH=ON \
  -DPINTORA_SHARED_DIR="$shared" >/dev/null
cmake --build build/release -j "$jobs"

export QT_QPA_PLATFORM=offscreen

ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

# ---- End-to-end suite and soak (tests/e2e, tests/soak) -------------------------------------
# The end-to-end tests ran with ctest above (label e2e), each on a display of its own taken from
# E2E_DISPLAY_RANGE (default 40-69). The soak walks the card editor and the typing test for 30
# seconds under the sanitizers; scripts/soak.sh --steps 20000 is the long walk.
if [[ -x scripts/soak.sh ]]; then
  SOAK_JOBS=${SOAK_JOBS:-$jobs} scripts/soak.sh
fi

if [[ -x scripts/fuzz-smoke.sh ]]; then
  scripts/fuzz-smoke.sh 30
fi
