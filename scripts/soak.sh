#!/usr/bin/env bash
# The soak: builds only the random walk over the card editor (tests/soak) under AddressSanitizer
# and UndefinedBehaviorSanitizer (the asan preset) and runs it.
#
# Usage: scripts/soak.sh [--seconds N | --steps N] [--seed N] [more options of pintora_soak]
#   scripts/soak.sh --seconds 30            # the short walk of the test command
#   scripts/soak.sh --steps 20000 --max-growth-mb 64 --require-all-targets   # the long one
#   scripts/soak.sh --program Keyvane --seconds 30   # the typing test's window
# Fails on a crash, a sanitizer report, a leak at exit, a storm of boxes, or (when asked) memory
# that keeps growing or a menu command or control never reached. SOAK_BUILD_DIR chooses the
# build folder (default build/asan), SOAK_JOBS the build's parallel jobs (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${SOAK_BUILD_DIR:-build/asan}
jobs=${SOAK_JOBS:-2}

cmake --preset asan -B "$build" -DPINTORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target pintora_soak -j "$jobs"

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# A small quarantine, so that the resident size shows what the program keeps, not what the
# sanitizer holds back; leaks are checked at exit, third-party ones suppressed by name.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tests/soak/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
args=("$@")
soak=("$build/tests/soak/pintora_soak" --card "$root/editor/assets/Data/Land1/Edit1.bmp")
if [[ ${#args[@]} -gt 0 ]]; then
  exec "${soak[@]}" "${args[@]}"
fi
# Without arguments, the test command's short walks: the card editor, then the typing test.
"${soak[@]}" --seconds 25
"${soak[@]}" --program Keyvane --seconds 5
