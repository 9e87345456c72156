"""A metafile of arcs, pies and chords on boxes one and two pixels high or wide, opened from the
File menu: the card shows it at its own size, pixel for pixel as the GDI oracle played the same
file (tests/graphics/wmf_golden/thin-arcs.bmp). The metafile paints no background, so where the
oracle's surface stayed white the window's own background shows."""

import os
import shutil

from PIL import Image

import e2e
import pintora

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "graphics", "wmf_golden")


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    picture = os.path.join(s.temp, "thin-arcs.wmf")
    shutil.copy(os.path.join(GOLDEN, "thin-arcs.wmf"), picture)
    expected = Image.open(os.path.join(GOLDEN, "thin-arcs.bmp")).convert("RGB")

    ed.open_file(picture)
    s.settle()
    # The pointer away from the card, so that nothing of it covers the picture.
    s.move(*ed.card_point(expected.width + 40, expected.height + 40))
    s.settle()
    shot = ed.card_screenshot(expected.width, expected.height)
    corner = (expected.width - 1, expected.height - 1)
    e2e.check(expected.getpixel(corner) == (255, 255, 255), "the golden's corner is drawn on")
    background = shot.getpixel(corner)
    pixels = expected.load()
    for y in range(expected.height):
        for x in range(expected.width):
            if pixels[x, y] == (255, 255, 255):
                pixels[x, y] = background
    e2e.check(sum(1 for y in range(expected.height) for x in range(expected.width)
                  if pixels[x, y] != background) > 100, "the golden shows too few figures")
    ed.expect_card({}, base=expected, what="thin arcs")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
