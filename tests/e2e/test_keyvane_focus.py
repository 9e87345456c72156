"""Keyvane's focus as a person moves it: Tab goes round the text box, Reset and Exit only, never
to the window itself; a click on the status line, the progress bar or the background leaves the
focus in the box, so the words typed then are not lost. The empty result line is as high as its
font's cell (24 pixels). Read through the accessibility tree."""

import pyatspi

import e2e


def focused(obj) -> bool:
    return obj.getState().contains(pyatspi.STATE_FOCUSED)


def test(s: e2e.Session) -> None:
    app = s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    reset = s.accessible("push button", "Reset", app="Keyvane")
    exit_button = s.accessible("push button", "Exit", app="Keyvane")
    e2e.check(s.wait_until(lambda: focused(box)), "the box has no focus at start")

    for expected, what in ((reset, "Reset"), (exit_button, "Exit"), (box, "the box"),
                           (reset, "Reset")):
        s.key("Tab")
        e2e.check(s.wait_until(lambda: focused(expected), timeout=3),
                  f"Tab did not move the focus to {what}")
    s.key("shift+Tab")
    e2e.check(s.wait_until(lambda: focused(box), timeout=3), "Shift+Tab did not go back to the box")

    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    bar = s.accessible("progress bar", lambda name: True, app="Keyvane")
    window = app.geometry()
    for what, point in (("the status line", s.accessible_box(status).center),
                        ("the progress bar", s.accessible_box(bar).center),
                        ("the background", window.at(6, 300))):
        s.click(*point)
        s.settle(quiet=0.2)
        e2e.check(focused(box), f"a click on {what} took the focus from the box")
    s.type("kept words")
    e2e.check(s.wait_until(lambda: s.accessible_text(box).startswith("kept words")),
              f"the words typed after the clicks are lost: {s.accessible_text(box)!r}")
    e2e.check(s.wait_until(lambda: status.name == "Test Started"), "the keys did not start the test")

    # The result line, still empty: 24 pixels high, over the top 16 rows of the box.
    result = s.accessible("label", "", app="Keyvane")
    line = s.accessible_box(result)
    e2e.check(line.height == 24, f"the result line is {line.height} pixels high")
    e2e.check(s.accessible_box(box).top - line.top == 8,
              f"the result line starts {s.accessible_box(box).top - line.top} rows above the box")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
