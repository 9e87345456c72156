"""Pastes into an edit field of Pintora (the width field of the New dialog) while another
program owns the clipboard or the X selection and never finishes its answer: Ctrl+V and a middle
click give the field its keys back within 1.5 s with nothing pasted, and the field's context menu
opens within 1.5 s too, with Paste not to be chosen. A program that answers (xclip) has its text
pasted exactly, by Ctrl+V and by the context menu's Paste."""

import subprocess
import time

import e2e
import pintora
from e2e_peers import read_line
from test_clipboard_hostile_owners import owner_path

OWNERS = ["silent", "targets", "stall-incr", "trickle"]
RETURN_WITHIN = 1.5  # seconds from the paste to the next key's effect


def menu_opens(s: e2e.Session, app, click, timeout: float) -> float:
    """Seconds from the click to a new window of the program (the menu); infinity for none."""
    windows = set(s.find_windows(pid=app.process.pid))
    start = time.monotonic()
    click()
    opened = s.wait_until(lambda: set(s.find_windows(pid=app.process.pid)) - windows,
                          timeout=timeout, interval=0.02)
    return time.monotonic() - start if opened else float("inf")


def start_owner(s: e2e.Session, selection: str, mode: str) -> subprocess.Popen:
    owner = subprocess.Popen(
        [owner_path(), "--type", "UTF8_STRING", "--selection", selection, mode],
        env=s.env, stdout=subprocess.PIPE, text=True)
    e2e.check(read_line(owner, 5) == "ready", f"the {mode} owner did not start")
    return owner


def test(s: e2e.Session) -> None:
    editor = pintora.Editor(s)
    app = editor.app
    _, field = editor.new_card_width_field()
    inside = s.accessible_box(field).at(s.accessible_box(field).width - 4, 8)
    expected = "1"

    digit = 2
    for how, selection in (("ctrl+v", "CLIPBOARD"), ("middle", "PRIMARY")):
        for mode in OWNERS:
            what = f"{how} with the {mode} owner of {selection}"
            owner = start_owner(s, selection, mode)
            try:
                key = str(digit % 10)
                digit += 1
                start = time.monotonic()
                if how == "middle":
                    s.click(*inside, button=2)
                    s.key(key, delay_ms=5)
                else:
                    s.key(how, key, delay_ms=5)
                expected += key
                taken = s.wait_until(lambda: s.answered_text(field) == expected, timeout=60,
                                     interval=0.02)
                elapsed = time.monotonic() - start
                print(f"{what}: {elapsed:.2f} s")
                e2e.check(taken, f"{what}: the field holds {s.answered_text(field)!r}, not "
                          f"{expected!r}")
                e2e.check(elapsed < RETURN_WITHIN,
                          f"{what}: the field took keys again only {elapsed:.2f} s after")
            finally:
                owner.kill()
                owner.wait()

    # The context menu with an owner that never answers opens within the wait.
    owner = start_owner(s, "CLIPBOARD", "silent")
    try:
        elapsed = menu_opens(s, app, lambda: s.click(*inside, button=3), timeout=30)
        print(f"context menu with the silent owner: {elapsed:.2f} s")
        e2e.check(elapsed < RETURN_WITHIN, f"the context menu opened only after {elapsed:.2f} s")
        s.key("Escape")
        s.settle(quiet=0.2)
    finally:
        owner.kill()
        owner.wait()

    # A program that answers: exactly its text, by Ctrl+V and by the menu's Paste. With the caret
    # at the end and nothing selected, the entries that can be chosen are Undo, Paste and Select
    # All: the second Down reaches Paste when it can be chosen (Select All otherwise, which would
    # paste nothing).
    s.clipboard_set(b"345", target="UTF8_STRING")
    s.key("ctrl+v")
    expected += "345"
    e2e.check(s.wait_until(lambda: s.answered_text(field) == expected, timeout=5),
              f"Ctrl+V of xclip's text gave {s.answered_text(field)!r}, not {expected!r}")
    s.clipboard_set(b"67", target="UTF8_STRING")
    e2e.check(menu_opens(s, app, lambda: s.click(*inside, button=3), timeout=5) < 5,
              "the context menu did not open")
    s.key("Down", "Down", "Return")
    expected += "67"
    e2e.check(s.wait_until(lambda: s.answered_text(field) == expected, timeout=5),
              f"the menu's Paste gave {s.answered_text(field)!r}, not {expected!r}")
    s.key("Escape")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
