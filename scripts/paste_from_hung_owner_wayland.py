#!/usr/bin/python3
"""Pastes (Ctrl+V) into Keyvane's box and onto Pintora's card while another Wayland program owns
the clipboard and never finishes its answer (tests/e2e/wayland_clipboard_owner: silent, trickle,
stall), with all of them as clients of a weston nested in a display of its own (E2E_DISPLAY_RANGE
applies), and reports how long each program took no input: from the paste to the moment a key
typed right after it lands in Keyvane's box, or a line dragged right after it shows on Pintora's
card.

    scripts/paste_from_hung_owner_wayland.py BUILD_DIR [GIVE_UP_SECONDS]

An owner still holding the box after GIVE_UP_SECONDS (default 20) is ended, and the wait is
reported as at least that long. Keyvane's log shows the toolkit's warnings of each timeout, on
the clock of the system's start.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ["QT_MESSAGE_PATTERN"] = "[%{time boot}] %{message}"

import e2e  # noqa: E402
import e2e_wayland  # noqa: E402
from test_clipboard_hostile_owners import read_line  # noqa: E402
from test_wayland_keyvane_hostile_paste import OWNERS, owner_path  # noqa: E402

GIVE_UP = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0


def start_owner(compositor: e2e_wayland.Compositor, mode: str) -> subprocess.Popen:
    process = subprocess.Popen([owner_path(), mode], env=compositor.env, stdout=subprocess.PIPE,
                               text=True)
    e2e.check(read_line(process, 10) == "ready", f"the {mode} owner did not start")
    compositor.session.wait_until(lambda: len(compositor.views()) == 1, timeout=5)
    return process


def report(program: str, mode: str, elapsed: float, taken: bool) -> None:
    held = f"{elapsed:.2f} s" if taken else f"more than {GIVE_UP:.0f} s (owner ended then)"
    print(f"{program}, Ctrl+V with the {mode} owner: input taken again after {held}")


def keyvane(s: e2e.Session, compositor: e2e_wayland.Compositor) -> None:
    app = compositor.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    window = compositor.view(app).box
    inside = (window.left + window.width // 2, window.top + window.height // 2)
    for index, mode in enumerate(OWNERS):
        process = start_owner(compositor, mode)
        compositor.click(*inside)
        letter = "abcdefghijklmnopqrstuvwxyz"[index]
        start = time.monotonic()
        s.key("ctrl+v", letter, delay_ms=5)
        taken = s.wait_until(lambda: s.answered_text(box).endswith(letter), timeout=GIVE_UP,
                             interval=0.02)
        elapsed = time.monotonic() - start
        if not taken:
            process.kill()
            s.wait_until(lambda: s.answered_text(box).endswith(letter), timeout=30,
                         interval=0.02)
        process.kill()
        process.wait()
        report("Keyvane", mode, elapsed, taken)
        print(f"  the box holds {s.accessible_text(box)!r}")
    print("--- Keyvane's log\n" + app.log())
    app.process.kill()
    app.process.wait()
    s.wait_until(lambda: not compositor.views(), timeout=5)


def pintora(s: e2e.Session, compositor: e2e_wayland.Compositor) -> None:
    app = compositor.start("Pintora", cwd=s.workdir())
    card = s.locate(e2e.standard_card(), timeout=10)
    window = compositor.view(app).box
    # The title bar: a click there gives the window the keyboard and draws nothing.
    title = (window.left + window.width // 3, window.top + 10)
    for index, mode in enumerate(OWNERS):
        process = start_owner(compositor, mode)
        compositor.click(*title)
        s.settle()
        row = 40 + 10 * index
        start = time.monotonic()
        s.key("ctrl+v", delay_ms=5)
        compositor.drag(card.at(20, row), card.at(120, row))

        def drawn() -> bool:
            shot = s.screenshot()
            return all(shot.getpixel(card.at(x, row)) == (0, 0, 0) for x in range(30, 110, 10))

        taken = s.wait_until(drawn, timeout=GIVE_UP, interval=0.02)
        elapsed = time.monotonic() - start
        if not taken:
            process.kill()
            s.wait_until(drawn, timeout=30, interval=0.02)
        process.kill()
        process.wait()
        report("Pintora", mode, elapsed, taken)
        print("  windows: " + ", ".join(repr(v.title) for v in compositor.views()))
        s.save_screenshot(os.path.join(e2e.artifacts_dir(), f"paste_wayland_pintora_{mode}.png"))
    print("--- Pintora's log\n" + app.log())


def test(s: e2e.Session) -> None:
    owner_path()
    compositor = e2e_wayland.Compositor(s, nested=True)
    keyvane(s, compositor)
    pintora(s, compositor)


if __name__ == "__main__":
    e2e.main(test, accessibility=True, window_manager=False)
