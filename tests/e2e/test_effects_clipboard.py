"""What "Etas" and "Color Tram-Effect" leave on the X clipboard, read by another program (xclip,
as PNG and as BMP) right after each on the standard card: the card as it was at the start of the
effect's last pass, which the editor makes only when someone asks for it.

"Etas" with its dialog cancelled (white brush): its last pass starts on the card drawn back one
pixel right and down over a white card, so the picture is the standard card moved by (1, 1) with a
white row 0 and column 0. "Color Tram-Effect" with red chosen: its last pass starts on the card
after the third pass, the inverted card masked with red and inverted again, which on a card of at
most 1000 pixels is the card with green and blue 255 (C OR NOT red). A picture read after the card
was drawn on (a stamp) is still that picture. Ctrl+U brings the standard card back after each.

The editor's one-second tick puts the object picture on the clipboard, so each type is read
right after an effect of its own, and a read that the tick overtook (it shows the object picture,
read beforehand) is tried again with the effect run anew."""

import io

from PIL import Image, ImageChops

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    standard = ed.standard.convert("RGB")
    w, h = standard.size

    def read(target: str):
        data = s.clipboard_get(target)
        return Image.open(io.BytesIO(data)).convert("RGB") if data else None

    # What the tick puts there, with nothing else going on.
    s.settle(quiet=1.5)
    tick_picture = read("image/png")

    def pick_red() -> None:
        field = s.accessible("text", lambda name: "HTML" in (name or ""), app="Pintora")
        s.click(*s.accessible_box(field).center)
        s.key("ctrl+a")
        s.type("#ff0000")
        s.key("Return")

    def run(caption: str, close_dialog, draw_after: bool, target: str):
        """The effect, then the clipboard read in that type at once; None when the tick came
        first."""
        ed.focus_card()
        s.menu("f")
        s.key("Right", "Right", "Right", "Right")
        s.key(*(["Down"] * pintora.EFFECTS.index(caption)), "Return")
        dialog = s.wait_window("Farbe")
        close_dialog()
        s.wait_window_gone(dialog)
        if draw_after:
            # "Texture 2" stamped at the cursor draws on the card before anyone reads the
            # clipboard: the editor takes the click before the request that follows it.
            button = s.accessible("push button", "Texture 2", app="Pintora")
            s.click(*s.accessible_box(button).center)
        picture = read(target)
        if picture is None or picture.size != (w, h) or (
                tick_picture is not None and
                ImageChops.difference(picture, tick_picture).getbbox() is None):
            return None
        return picture

    def check_picture(caption: str, close_dialog, expected: Image.Image, draw_after: bool):
        # Each type is read right after an effect of its own, and a read the tick overtook is
        # tried again: the tick falls anywhere in the second after the dialog closes, and on a
        # busy machine a read takes a good part of that second.
        for target in ("image/png", "image/bmp"):
            for attempt in range(10):
                picture = run(caption, close_dialog, draw_after, target)
                s.settle(quiet=0.3)
                ed.focus_card()
                s.key("ctrl+u")
                s.settle(quiet=0.3)
                if picture is not None:
                    break
            e2e.check(picture is not None,
                      f"the tick overtook every {target} read after {caption}")
            box = ImageChops.difference(picture, expected).getbbox()
            if box:
                picture.save(f"effects-clipboard-{caption}-{target[6:]}.png")
            e2e.check(box is None, f"after {caption} the clipboard's {target} differs from "
                                   f"the card at the start of the last pass within {box}")

    # Etas, cancelled: moved by (1, 1) over white.
    moved = Image.new("RGB", (w, h), (255, 255, 255))
    moved.paste(standard.crop((0, 0, w - 1, h - 1)), (1, 1))
    check_picture("Etas", lambda: s.key("Escape"), moved, draw_after=False)
    check_picture("Etas", lambda: s.key("Escape"), moved, draw_after=True)

    # Color Tram-Effect with red: green and blue 255, red kept.
    r, _, _ = standard.split()
    full = Image.new("L", (w, h), 255)
    or_not_red = Image.merge("RGB", (r, full, full))
    check_picture("Color Tram-Effect", pick_red, or_not_red, draw_after=False)


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
