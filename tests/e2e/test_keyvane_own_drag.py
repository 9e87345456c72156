"""A word of Keyvane's box dragged within the box moves there, as the toolkit's own drag and drop
moves it: a drag of this program's own is not read again through the window system, nor refused
as another program's would be whose data did not come."""

import time

import e2e


def test(s: e2e.Session) -> None:
    s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    area = s.accessible_box(box)
    s.type("alpha beta")
    e2e.check(s.wait_until(lambda: s.accessible_text(box) == "alpha beta", timeout=5),
              f"typing gave {s.accessible_text(box)!r}")
    s.settle(quiet=0.3)
    word = (area.left + 20, area.top + 14)  # on "alpha", on the first line
    s.click(*word, repeat=2)
    # A press soon after the double click would be a third click, which selects the line.
    time.sleep(0.8)
    s.drag_between_windows(word, (area.left + 200, area.top + 14))
    e2e.check(s.wait_until(lambda: s.accessible_text(box) == " betaalpha", timeout=5),
              f"the word dragged to the end of the line gave {s.accessible_text(box)!r}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
