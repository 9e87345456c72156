"""Opening one of the player's golden metafiles (tests/graphics/wmf_golden) from the File menu
and comparing the card with the GDI oracle's playback of the same file at its own size."""

import os
import shutil

from PIL import Image

import e2e
import pintora

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "graphics", "wmf_golden")


def expect_golden(s: e2e.Session, ed: pintora.Editor, name: str) -> None:
    """Opens NAME.wmf and expects the card to show NAME.bmp. The metafile paints no background,
    so where the oracle's surface stayed white the window's own background shows."""
    picture = os.path.join(s.temp, name + ".wmf")
    shutil.copy(os.path.join(GOLDEN, name + ".wmf"), picture)
    expected = Image.open(os.path.join(GOLDEN, name + ".bmp")).convert("RGB")

    ed.open_file(picture)
    s.settle()
    # The pointer away from the card, so that nothing of it covers the picture.
    s.move(*ed.card_point(expected.width + 40, expected.height + 40))
    s.settle()
    shot = ed.card_screenshot(expected.width, expected.height)
    corner = (expected.width - 1, expected.height - 1)
    e2e.check(expected.getpixel(corner) == (255, 255, 255), name + ": the golden's corner is drawn on")
    background = shot.getpixel(corner)
    pixels = expected.load()
    for y in range(expected.height):
        for x in range(expected.width):
            if pixels[x, y] == (255, 255, 255):
                pixels[x, y] = background
    e2e.check(sum(1 for y in range(expected.height) for x in range(expected.width)
                  if pixels[x, y] != background) > 100, name + ": the golden shows too few figures")
    ed.expect_card({}, base=expected, what=name)
