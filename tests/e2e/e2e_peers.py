"""The tests' hostile X peers (selection_owner, drag_peer) as the tests read them: the lines they
print, and the check that a window repaints while one of them keeps it waiting.

A peer started with --cover lays a window over part of the screen when it is first asked for its
data, and prints "uncovered" once that window is gone; what lay below shows again only if its
program repainted during the wait."""

from __future__ import annotations

import select
import subprocess
import time
from typing import Callable

from PIL import Image

import e2e

# Seconds from the start of the wait to the screenshot that shows the window again: well inside
# the one second the wait may last, so the repaint was one during the wait.
REPAINTED_WITHIN = 0.95


def read_line(process: subprocess.Popen, timeout: float) -> str:
    """The peer's next line, or "" when none comes within the timeout."""
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    return process.stdout.readline().strip() if ready else ""


def check_repainted_while_waiting(peer: subprocess.Popen, shot: Callable[[], Image.Image],
                                  before: Image.Image, start: float, what: str, since: str,
                                  asked: str, shown: str, timed: bool = True) -> None:
    """Once the peer's cover is gone, the screen shot() takes is as it was before the wait; with
    timed set, that screenshot came within REPAINTED_WITHIN of start. `asked` is the failure when
    the peer was never asked, `shown` what the screenshot shows ("the box", "the card") and
    `since` what started the wait ("the paste")."""
    e2e.check(read_line(peer, 2) == "uncovered", asked)
    time.sleep(0.1)
    during = shot()
    shot_at = time.monotonic() - start
    e2e.check(during.tobytes() == before.tobytes(),
              f"{what}: {shown} was not repainted where another window lay "
              f"({shot_at:.2f} s after {since})")
    if timed:
        e2e.check(shot_at < REPAINTED_WITHIN,
                  f"{what}: the screenshot came {shot_at:.2f} s after {since}, too late to "
                  f"show a repaint during the wait")
