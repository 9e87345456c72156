#!/usr/bin/python3
"""Drags text from a program that hangs once it is asked for it (tests/e2e/e2e_drag_source
--stall) onto Keyvane's box with both programs as Wayland clients of a weston nested in a display
of its own (E2E_DISPLAY_RANGE applies), and reports how long Keyvane waited for each answer.

    scripts/drop_from_hung_source_wayland.py BUILD_DIR [STALL_SECONDS]

On Wayland the drag's data is read by the toolkit, not by the bounded read that X has: the wait
runs on the window's thread, which repaints nothing meanwhile. The source prints the moment of
each request for its data, Keyvane the moment the toolkit gave up on it (its warning), both on the
clock of the system's start.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ["QT_MESSAGE_PATTERN"] = "[%{time boot}] %{message}"

import e2e  # noqa: E402
import e2e_wayland  # noqa: E402

STALL = sys.argv[2] if len(sys.argv) > 2 else "30"


def test(s: e2e.Session) -> None:
    compositor = e2e_wayland.Compositor(s, nested=True)
    target = compositor.start("Keyvane")
    target_box = compositor.view(target).box
    source = compositor.start(os.path.join(e2e.build_dir(), "tests", "e2e", "e2e_drag_source"),
                              args=["--text", "dragged words", "--stall", STALL])
    compositor.drag(compositor.view(source).box.center,
                    (target_box.left + 150, target_box.top + 120))
    # The source answers at last after its stall; what Keyvane does then shows in its log.
    time.sleep(int(STALL) + 5)
    asked = [float(t) for t in re.findall(r"asked \S+ at ([0-9.]+)", source.log())]
    gave_up = [float(t) for t in re.findall(r"\[ *([0-9.]+)\] QWaylandDataOffer: timeout",
                                            target.log())]
    print(f"requests of the source: {len(asked)}; timeouts in Keyvane: {len(gave_up)}")
    for when, given_up in zip(asked, gave_up):
        print(f"asked at {when:.3f}, given up at {given_up:.3f}: {given_up - when:.3f} s")
    print("--- Keyvane's log\n" + target.log())


if __name__ == "__main__":
    e2e.main(test, window_manager=False)
