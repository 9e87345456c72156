#!/usr/bin/env bash
# Runs Keyvane on a display of its own with the accessibility bus, and drives it by the
# accessibility tree (keyvane_by_name.py). Usage: run.sh <Keyvane>. Exits 77 (skipped) when the
# display server, the message bus or the accessibility services are missing.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIP: $1"
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate && break
done
[[ -n $launcher ]] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is not installed"

work=$(mktemp -d)
cleanup() {
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A server of our own on a free display number, so that no other window takes the keys. The
# numbers come from a range of this test's own (A11Y_DISPLAY_RANGE, default 270-299), away from
# the low numbers other servers on the machine start from; a number another server takes first
# makes ours exit, and the next is tried. The display counts once it answers and our server is
# still the one running. Without -noreset the server starts over each time its last client
# leaves (the readiness probe, the accessibility launcher), and refuses connections meanwhile.
range=${A11Y_DISPLAY_RANGE:-270-299}
display=""
for number in $(seq "${range%-*}" "${range#*-}"); do
  [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    xdpyinfo -display ":$number" >/dev/null 2>&1 && break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && xdpyinfo -display ":$number" >/dev/null 2>&1; then
    display=":$number"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
[[ -n $display ]] || skip "Xvfb did not start on a free display in $range"

export PINTORA_A11Y_PROGRAM=$program PINTORA_A11Y_LAUNCHER=$launcher PINTORA_A11Y_SCRIPT=$here/keyvane_by_name.py
export PINTORA_A11Y_LOG=$work/program.log
DISPLAY=$display XDG_RUNTIME_DIR=$work timeout 60 dbus-run-session -- bash -c '
  "$PINTORA_A11Y_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
  launcher_pid=$!
  # On a loaded machine the program has been seen refused by a server that answered a moment
  # before; that is the test bed, not the program, so such a start is tried again.
  for attempt in 1 2 3; do
    QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
      "$PINTORA_A11Y_PROGRAM" >"$PINTORA_A11Y_LOG" 2>&1 &
    program_pid=$!
    sleep 1
    kill -0 "$program_pid" 2>/dev/null && break
    grep -q "could not connect to display" "$PINTORA_A11Y_LOG" || break
    echo "the program could not connect to $DISPLAY (start $attempt), starting it again" >&2
  done
  /usr/bin/python3 "$PINTORA_A11Y_SCRIPT"
  status=$?
  kill "$program_pid" "$launcher_pid" 2>/dev/null
  wait "$program_pid" "$launcher_pid" 2>/dev/null
  exit $status' 2>"$work/bus.log"
status=$?
if [[ $status -ne 0 && $status -ne 77 ]]; then
  echo "--- message bus output"
  cat "$work/bus.log"
  echo "--- program output"
  cat "$work/program.log"
fi
exit $status
