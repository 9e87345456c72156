"""Text dragged from another program and dropped into Keyvane's box is a paste like Ctrl+V: it
starts the test, so the dropped words are never counted without being timed. The drag source is a
second Keyvane (another X client); the drop goes through the window system's drag-and-drop
protocol under openbox, driven by real pointer events."""

import e2e

GREEN = (0, 128, 0)  # the status line's colour while a test runs
BOX = (16, 56, 441, 209)  # the text box in the client area: left, top, width, height
STATUS = (16, 280, 248, 24)  # the status line


def place(s: e2e.Session, app: e2e.App, x: int, y: int) -> e2e.Box:
    s.xdotool("windowmove", app.window, x, y)
    s.wait_until(lambda: abs(app.geometry().left - x) < 40 and abs(app.geometry().top - y) < 40,
                 timeout=5)
    s.settle(quiet=0.2)
    return app.geometry()


def part(window: e2e.Box, area: tuple[int, int, int, int]) -> e2e.Box:
    left, top, width, height = area
    return e2e.Box(window.left + left, window.top + top, width, height)


def dark_pixels(s: e2e.Session, box: e2e.Box) -> int:
    shot = s.screenshot()
    left, top, right, bottom = box.bounds
    return sum(1 for y in range(top + 4, bottom - 4) for x in range(left + 4, right - 24)
               if max(shot.getpixel((x, y))) < 80)


def test(s: e2e.Session) -> None:
    source = s.start("Keyvane")
    source_window = place(s, source, 10, 10)
    target = s.start("Keyvane")
    target_window = place(s, target, 600, 500)
    source_box = part(source_window, BOX)
    target_box = part(target_window, BOX)
    target_status = part(target_window, STATUS)

    s.activate(source.window)
    s.click(*source_box.at(200, 100))
    s.type("dragged words")
    s.key("ctrl+a")
    s.settle(quiet=0.2)
    e2e.check(e2e.count_colour(s.screenshot(), GREEN, target_status) == 0,
              "the second window's test runs before anything reached it")
    e2e.check(dark_pixels(s, target_box) == 0, "the second window's box is not empty")

    # Press on the selected text, move past the drag distance, then on to the other box.
    start = source_box.at(30, 12)
    end = target_box.at(120, 60)
    s.drag_between_windows(start, end)

    e2e.check(s.wait_until(lambda: dark_pixels(s, target_box) > 50, timeout=5),
              "no text was dropped into the second window's box")
    e2e.check(s.wait_until(lambda: e2e.count_colour(s.screenshot(), GREEN, target_status) > 50,
                           timeout=5),
              "the drop put text into the box without starting the test")


if __name__ == "__main__":
    e2e.main(test)
