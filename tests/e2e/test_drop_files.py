"""Files dragged from another X client (a drag source of the tests' own, offering copy, move and
link as a file manager does) through the window system's drag-and-drop protocol:
- onto Pintora's card: a web address and a folder are refused and the card stays; of two files
  the first opens, taken as a copy, as File > Open would open it;
- onto Keyvane's box: a file is refused, also when its path comes as text beside it, and the box
  stays empty and the test does not start; text from the same source is still a paste."""

import os
import pathlib

from PIL import Image

import e2e
import pintora

GREEN = (0, 128, 0)  # Keyvane's status line while a test runs
BOX = (16, 56, 441, 209)  # Keyvane's text box in its client area
STATUS = (16, 280, 248, 24)


def drag_source(s: e2e.Session, *args: str) -> e2e.App:
    path = os.path.join(e2e.build_dir(), "tests", "e2e", "e2e_drag_source")
    source = s.start(path, args=list(args), maximised=False)
    s.xdotool("windowmove", source.window, 1000, 800)
    s.wait_until(lambda: abs(source.geometry().left - 1000) < 40, timeout=5)
    s.activate(source.window)
    s.settle(quiet=0.2)
    return source


def drag(s: e2e.Session, source: e2e.App, end: tuple[int, int]) -> str:
    """Drags from the source's window to end and returns the action the target took."""
    before = source.log().count("drop: ")
    start = source.geometry().center
    s.drag_between_windows(start, end, lift=(-6, -4))
    e2e.check(s.wait_until(lambda: source.log().count("drop: ") > before, timeout=10),
              "the drag did not end")
    return source.log().split("drop: ")[-1].split()[0]


def pattern(width: int, height: int, seed: int) -> Image.Image:
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            pixels[x, y] = ((x * 5 + seed) % 256, (y * 9) % 256, 220 if (x // 7 + y // 4) % 2 else 10)
    return image


def test(s: e2e.Session) -> None:
    folder = os.path.join(s.temp, "my cards")
    os.makedirs(folder)
    first, second = os.path.join(folder, "first card.bmp"), os.path.join(folder, "second.bmp")
    first_card, second_card = pattern(140, 80, 0), pattern(140, 80, 77)
    first_card.save(first)
    second_card.save(second)

    ed = pintora.Editor(s)
    target = ed.card_point(200, 150)
    for what, urls in [("a web address", ["https://example.org/card.bmp"]),
                       ("a folder", [pathlib.Path(folder).as_uri()]),
                       ("a file beside a web address",
                        [pathlib.Path(first).as_uri(), "https://example.org/card.bmp"])]:
        args = [a for url in urls for a in ("--url", url)]
        source = drag_source(s, *args)
        action = drag(s, source, target)
        e2e.check(action == "ignore", f"{what} dropped on the card was taken ({action})")
        s.settle(quiet=0.3)
        e2e.check(e2e.locate(s.screenshot(), ed.standard) is not None,
                  f"{what} dropped on the card changed it")
        e2e.check(not s.find_windows("^Pintora$"), f"{what} dropped brought a box")
        source.process.terminate()
        source.process.wait(timeout=5)

    source = drag_source(s, "--url", pathlib.Path(first).as_uri(),
                         "--url", pathlib.Path(second).as_uri())
    action = drag(s, source, target)
    e2e.check(action == "copy", f"two files dropped on the card: {action}, not a copy")
    e2e.check(os.path.exists(first), "the dropped file is gone")
    s.activate(ed.app.window)
    found = s.locate(first_card, timeout=5)
    left, top = ed.card_origin()
    e2e.check((found.left, found.top) == (left, top),
              f"the first file is at {found.left, found.top}, not the card's place {left, top}")
    e2e.check(e2e.locate(s.screenshot(), second_card) is None, "the second file was opened")
    source.process.terminate()
    source.process.wait(timeout=5)
    ed.app.process.terminate()
    ed.app.process.wait(timeout=5)

    keyvane = s.start("Keyvane")
    s.xdotool("windowmove", keyvane.window, 100, 100)
    s.wait_until(lambda: abs(keyvane.geometry().left - 100) < 40, timeout=5)
    window = keyvane.geometry()
    box = e2e.Box(window.left + BOX[0], window.top + BOX[1], BOX[2], BOX[3])
    status = e2e.Box(window.left + STATUS[0], window.top + STATUS[1], STATUS[2], STATUS[3])

    def dark_pixels() -> int:
        """Dark pixels inside the box, away from its frame and scroll bar: text, or the caret's
        20 at most."""
        shot = s.screenshot()
        left, top, right, bottom = box.bounds
        return sum(1 for y in range(top + 4, bottom - 4) for x in range(left + 4, right - 24)
                   if max(shot.getpixel((x, y))) < 80)

    for args in [["--url", pathlib.Path(first).as_uri()],
                 ["--url", pathlib.Path(first).as_uri(), "--text", first]]:
        source = drag_source(s, *args)
        action = drag(s, source, box.at(150, 60))
        e2e.check(action == "ignore", f"{args} dropped on Keyvane's box was taken ({action})")
        s.settle(quiet=0.3)
        e2e.check(dark_pixels() <= 20, f"{args} dropped on Keyvane put something into the box")
        e2e.check(e2e.count_colour(s.screenshot(), GREEN, status) == 0,
                  f"{args} dropped on Keyvane started the test")
        source.process.terminate()
        source.process.wait(timeout=5)

    # Text from the same source is a paste, as before: the refusal is the file's alone.
    source = drag_source(s, "--text", "dropped words")
    action = drag(s, source, box.at(150, 60))
    e2e.check(action == "copy", f"text dropped on Keyvane's box was not taken ({action})")
    e2e.check(s.wait_until(lambda: dark_pixels() > 50, timeout=5),
              "the dropped text is not in the box")
    e2e.check(s.wait_until(lambda: e2e.count_colour(s.screenshot(), GREEN, status) > 50,
                           timeout=5), "the dropped text did not start the test")


if __name__ == "__main__":
    e2e.main(test)
