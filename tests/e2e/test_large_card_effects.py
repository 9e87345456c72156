"""Whole-card effects on a large card opened through File > Open and left alone a moment, as a
person reaches for the menu: the editor has readied the next restore point's rows and memory
for the change meanwhile. What the screen shows of the card is exactly what each effect makes
of it ("Cut Black" inverts it, "The Black" blackens it, "Normal Cut" keeps it, "Color-tr Cut"
moves it 300 pixels right and down under the white brush), and Ctrl+U brings back the card as
the file holds it; a second "Cut Black" right after the first turns the card back, and Ctrl+U
then brings back the card as the first left it."""

import time

from PIL import Image, ImageOps

import e2e
import pintora

WIDTH, HEIGHT = 2400, 1600
# The part of the card the checks read from the screen: inside the window on any layout.
SEEN = (700, 500)


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    seen = ed.open_picture(pintora.cells(WIDTH, HEIGHT), SEEN)
    moved = seen.copy()
    moved.paste(seen.crop((0, 0, SEEN[0] - 300, SEEN[1] - 300)), (300, 300))
    expected = {
        "Cut Black": ImageOps.invert(seen),
        "The Black": Image.new("RGB", SEEN, (0, 0, 0)),
        "Normal Cut": seen,
        "Color-tr Cut": moved,
    }

    for caption, result in expected.items():
        # Left alone a while first, as a person takes to reach for the menu.
        time.sleep(0.5)
        ed.choose_effect(caption)
        ed.expect_card({}, base=result, what=f"card after {caption}")
        ed.focus_card()
        s.key("ctrl+u")
        s.settle(quiet=0.3)
        ed.expect_card({}, base=seen, what=f"card after undo of {caption}")

    # Twice in a row: the second restore point is the card as the first left it.
    for what, result in (("Cut Black", expected["Cut Black"]), ("Cut Black twice", seen)):
        time.sleep(0.5)
        ed.choose_effect("Cut Black")
        ed.expect_card({}, base=result, what=f"card after {what}")
    ed.focus_card()
    s.key("ctrl+u")
    s.settle(quiet=0.3)
    ed.expect_card({}, base=expected["Cut Black"], what="card after undo of the second Cut Black")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
