"""File > Save on a card without a name opens the real save dialog; the name typed there gets a
BMP file holding exactly the card on the screen. A second Save writes to that name without a
dialog."""

import os
import time

from PIL import Image

import e2e
import pintora


def expect_file_is_card(ed: pintora.Editor, path: str, what: str) -> None:
    e2e.check(ed.s.wait_until(lambda: os.path.exists(path), timeout=5), f"{path} was not written")
    ed.s.settle(quiet=0.2)
    written = Image.open(path).convert("RGB")
    e2e.check(written.size == (400, 300), f"{what}: the file holds a {written.size} picture")
    ed.expect_card({}, base=written, what=what)


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("EllipseButton")
    ed.drag_on_card((50, 50), (250, 200))
    path = os.path.join(ed.cwd, "card.bmp")

    ed.choose("f", "Save")
    dialog = s.wait_window("Speichern unter")
    s.type(path)
    s.key("Return")
    s.wait_window_gone(dialog)
    expect_file_is_card(ed, path, "saved card")

    first = os.stat(path).st_mtime_ns
    ed.click_tool("LineButton")
    ed.drag_on_card((10, 250), (390, 250))
    time.sleep(0.05)
    ed.choose("f", "Save")
    e2e.check(s.wait_until(lambda: os.stat(path).st_mtime_ns != first, timeout=5),
              "the second Save did not write the file")
    e2e.check(not s.find_windows("Speichern unter"), "the second Save asked for a name again")
    expect_file_is_card(ed, path, "card saved again")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
