"""The mouse on a card that holds a metafile (opened from a WMF file), where nothing can be
drawn. A right-button drag released outside the card is still under way when the metafile comes;
the next move over the card reports the failure once and ends the drag: no box for every move
and none for the release. A left press there reports once too; after that box the status bar
follows the pointer again at once. The status bar is read as a screen reader reads it: a status
bar whose panels are labels."""

import os
import shutil
import time

import e2e
import pintora

BOX_TEXT = "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält."


def boxes(s: e2e.Session) -> list[int]:
    return s.find_windows("^Pintora$")


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    picture = os.path.join(s.temp, "picture.wmf")
    shutil.copy(sample_wmf(), picture)

    # The right-button drag leaves the card; its release there does not end it.
    s.press(*ed.card_point(50, 50), button=3)
    s.move(*ed.card_point(120, 90))
    s.release(*ed.card_point(700, 500), button=3)

    ed.open_file(picture)
    s.settle()

    for i in range(5):
        s.move(*ed.card_point(30 + 4 * i, 40))
        time.sleep(0.05)
    box = s.wait_window("^Pintora$", timeout=5)
    s.accessible("label", BOX_TEXT, app="Pintora", timeout=5)
    s.key("Return")
    s.wait_window_gone(box)
    for i in range(5):
        s.move(*ed.card_point(40 + 4 * i, 50))
        time.sleep(0.05)
    time.sleep(1.0)
    e2e.check(not boxes(s), "the drag reported the failure again after its first box")

    # A left press: one box, which takes the release; the pointer is followed again after it.
    s.click(*ed.card_point(30, 30))
    box = s.wait_window("^Pintora$", timeout=5)
    s.key("Return")
    s.wait_window_gone(box)
    bar = s.accessible("status bar", lambda name: True, app="Pintora")
    for x, y in ((70, 80), (90, 45)):
        s.move(*ed.card_point(x, y))
        expected = f"Current: ({x}, {y})"
        e2e.check(s.wait_until(lambda: any(bar.getChildAtIndex(i).name == expected
                                           for i in range(bar.childCount)), timeout=3),
                  f"the status bar does not follow the pointer: it reads {bar.name!r}")
        e2e.check(bar.getChildAtIndex(1).getRoleName() == "label",
                  f"a panel is a {bar.getChildAtIndex(1).getRoleName()}")
    time.sleep(0.5)
    e2e.check(not boxes(s), "a move after the box reported the failure again")


def sample_wmf() -> str:
    """A metafile of the picture tests, 1024 x 768 pixels: larger than the card it replaces."""
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "graphics",
                        "wmf_golden", "catch-saved.wmf")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
