"""Menus by their letters: Alt+F opens the File menu and "a" chooses "Save &as...", which opens
the save dialog; Escape closes it with nothing written. The letter reaches the menu only: the
placement cursor (moved by the plain letter A outside menus) stays where it was."""

import os

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    before = ed.card_screenshot()
    s.menu("f")
    s.settle(quiet=0.2)
    s.key("a")
    dialog = s.wait_window("Speichern unter", timeout=5)
    s.key("Escape")
    s.wait_window_gone(dialog)
    s.settle(quiet=0.3)
    e2e.check(not [f for f in os.listdir(ed.cwd) if f != "Data"],
              f"a cancelled Save as wrote {os.listdir(ed.cwd)}")
    # Left- would have moved the marker from column 1 to column 0.
    e2e.check(not e2e.differing_pixels(before, ed.card_screenshot()),
              "the card or the marker changed while the menu was open")


if __name__ == "__main__":
    e2e.main(test)
