"""Ctrl+C puts the card on the X clipboard, where another program (xclip) reads it as PNG; a PNG
that xclip offers is pasted by Ctrl+V at the card's top-left corner.

The editor's one-second tick puts the object picture on the clipboard (its own channel), so a
Copy is read back, and a paste is done, right after the key; a round that the tick overtook is
tried again."""

import io

from PIL import Image

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("RectangleButton")
    ed.drag_on_card((100, 100), (300, 200))
    on_screen = ed.card_screenshot()

    def copied():
        s.key("ctrl+c")
        data = s.clipboard_get("image/png")
        if not data:
            return None
        picture = Image.open(io.BytesIO(data)).convert("RGB")
        return picture if picture.size == (400, 300) else None

    picture = s.wait_until(copied, timeout=5, interval=0.3)
    e2e.check(picture, f"no card on the clipboard after Ctrl+C; it offers "
                       f"{s.clipboard_targets()}")
    ed.expect_card({}, base=picture, what="copied card")
    # Outside the marker the copy is the screen's card, including the rectangle.
    e2e.check(picture.getpixel((150, 150)) == (255, 255, 255) == on_screen.getpixel((150, 150)),
              "the copied card lacks the rectangle")

    # A picture from another program: 120 x 80, four colour bands, pasted at (0, 0).
    pasted = Image.new("RGB", (120, 80))
    for i, colour in enumerate([(200, 30, 30), (30, 200, 30), (30, 30, 200), (240, 240, 20)]):
        pasted.paste(colour, (0, i * 20, 120, (i + 1) * 20))
    png = io.BytesIO()
    pasted.save(png, "PNG")
    # Each try pastes on the card as it is then: a tick that overtook an earlier try has pasted
    # the object picture there already.
    before = {}

    def pasted_on_card():
        before["card"] = ed.card_screenshot()
        s.clipboard_set(png.getvalue(), "image/png")
        s.key("ctrl+v")
        s.settle(quiet=0.15, timeout=1)
        shot = ed.card_screenshot()
        return shot.getpixel((100, 70)) == (240, 240, 20)

    e2e.check(s.wait_until(pasted_on_card, timeout=8, interval=0.2),
              "the PNG offered by xclip was not pasted")
    expected = before["card"]
    expected.paste(pasted, (0, 0))
    ed.expect_card({}, base=expected, what="pasted picture")


if __name__ == "__main__":
    e2e.main(test)
