"""Whole-card effects on a large card opened through File > Open and left alone a moment, as a
person reaches for the menu: the editor has readied the next restore point's rows and memory
for the change meanwhile. What the screen shows of the card is exactly what each effect makes
of it ("Cut Black" inverts it, "The Black" blackens it, "Normal Cut" keeps it, "Color-tr Cut"
moves it 300 pixels right and down under the white brush, "Color Tram-Effect" with red chosen in
its dialog masks the inverted card with red, "Etas" with its dialog cancelled leaves the blue of
the card moved one pixel right and down, and black and blue sprayed pixels), and Ctrl+U brings
back the card as the file holds it; a second "Cut Black" right after the first turns the card back, and Ctrl+U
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

    def undo(caption: str) -> None:
        ed.focus_card()
        s.key("ctrl+u")
        s.settle(quiet=0.3)
        ed.expect_card({}, base=seen, what=f"card after undo of {caption}")

    # "Color Tram-Effect": its dialog opens on the inverted card; red typed into the dialog's
    # HTML field, and Return there is OK.
    time.sleep(0.5)
    ed.choose_effect("Color Tram-Effect")
    dialog = s.wait_window("Farbe")
    field = s.accessible("text", lambda name: "HTML" in (name or ""), app="Pintora")
    s.click(*s.accessible_box(field).center)
    s.key("ctrl+a")
    s.type("#ff0000")
    s.key("Return")
    s.wait_window_gone(dialog)
    s.settle(quiet=0.3)
    inverted_red = ImageOps.invert(seen).getchannel("R")
    nothing = Image.new("L", SEEN, 0)
    ed.expect_card({}, base=Image.merge("RGB", (inverted_red, nothing, nothing)),
                   what="card after Color Tram-Effect in red")
    undo("Color Tram-Effect")

    # "Etas", cancelled: the white brush keeps the card, which moves one pixel right and down
    # and keeps only its blue; row 0 and column 0 turn blue; sprayed pixels are black or blue.
    time.sleep(0.5)
    ed.choose_effect("Etas")
    dialog = s.wait_window("Farbe")
    s.key("Escape")
    s.wait_window_gone(dialog)
    s.settle(quiet=0.3)
    shot = ed.card_screenshot(*SEEN)
    marker = ed.marker_box()
    wrong = []
    for y in range(SEEN[1]):
        for x in range(SEEN[0]):
            if marker[0] <= x < marker[2] and marker[1] <= y < marker[3]:
                continue
            blue = 255 if x == 0 or y == 0 else seen.getpixel((x - 1, y - 1))[2]
            if shot.getpixel((x, y)) not in ((0, 0, blue), (0, 0, 0), (0, 0, 255)):
                wrong.append(((x, y), shot.getpixel((x, y)), blue))
    e2e.check(not wrong, f"after Etas {len(wrong)} pixels are neither the blue of the card moved "
                         f"by one nor sprayed, the first {wrong[:3]}")
    sprayed = sum(1 for y in range(1, SEEN[1]) for x in range(1, SEEN[0])
                  if shot.getpixel((x, y))[2] != seen.getpixel((x - 1, y - 1))[2])
    e2e.check(sprayed > 1000, f"Etas sprayed only {sprayed} pixels that show")
    undo("Etas")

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
