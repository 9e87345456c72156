"""`Pintora FILE` starts as always and then opens FILE as File > Open does: the file's pixels end
up as the card (the standard card, loaded a second after start, does not replace them), and Save
writes back to FILE. A FILE that cannot be opened is the one error box Open shows, and the
standard card stays."""

import os
import time

from PIL import Image

import e2e

MARKER = 28  # the placement marker at its first place (1, 1) covers card pixels 0 to 27


def pattern(width: int, height: int) -> Image.Image:
    """A card no start-up makes: stripes and a gradient."""
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            pixels[x, y] = ((x * 7) % 256, (y * 11) % 256, 200 if (x // 9 + y // 5) % 2 else 30)
    return image


def boxes(s: e2e.Session) -> list[int]:
    return s.find_windows("^Pintora$")


def test(s: e2e.Session) -> None:
    folder = s.workdir()
    card = pattern(150, 90)
    card.save(os.path.join(folder, "card.bmp"))
    with open(os.path.join(folder, "broken.bmp"), "wb") as f:
        f.write(b"BM but no bitmap")

    s.start("Pintora", cwd=folder, args=["card.bmp"])
    found = s.locate(card, timeout=5)
    shown = s.screenshot().crop(found.bounds)
    # The placement marker covers the card's top-left corner.
    wrong = [p for p in e2e.differing_pixels(shown, card) if p[0] >= MARKER or p[1] >= MARKER]
    e2e.check(not wrong, f"the card on the screen is not the file: {wrong[:5]}")
    # Past the standard card's load: the file stays the card.
    time.sleep(1.5)
    e2e.check(e2e.locate(s.screenshot(), card) == found, "the file was replaced")
    e2e.check(e2e.locate(s.screenshot(), e2e.standard_card()) is None,
              "the standard card is on the screen")
    e2e.check(not boxes(s), "a box was shown for a file that opens")

    # The file is the current name, as after Open: Save writes there.
    path = os.path.join(folder, "card.bmp")
    before = os.stat(path).st_mtime_ns
    s.menu("f")
    save = s.accessible("menu item", "Save", app="Pintora")
    e2e.check(s.wait_until(lambda: s.accessible_box(save).width > 0, timeout=5),
              "the Save item is not shown")
    s.click(*s.accessible_box(save).center)
    e2e.check(s.wait_until(lambda: os.stat(path).st_mtime_ns != before, timeout=5),
              "Save did not write to the file named on the command line")
    saved = Image.open(path).convert("RGB")
    e2e.check(saved.size == card.size and e2e.differing_pixels(saved, card) == [],
              "Save wrote another picture")

    for name, text in [("nothing.bmp", "Datei nothing.bmp kann nicht geöffnet werden."),
                       ("broken.bmp", "Bitmap ist ungültig.")]:
        for earlier in s.apps:
            earlier.process.terminate()
            earlier.process.wait(timeout=5)
        app = s.start("Pintora", cwd=folder, args=[name])
        box = s.wait_window("^Pintora$", timeout=5)
        label = s.accessible("label", lambda n: n.endswith("."), app="Pintora", timeout=5)
        e2e.check(label.name == text, f"{name}: the box reads {label.name!r}")
        e2e.check(len(boxes(s)) == 1, f"{name}: {len(boxes(s))} boxes")
        s.key("Return")
        s.wait_window_gone(box)
        s.locate(e2e.standard_card(), timeout=5)
        time.sleep(2)
        e2e.check(not boxes(s), f"{name}: a second box came")
        e2e.check(app.running(), f"{name}: the editor ended")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
