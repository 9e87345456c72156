"""Letters while a menu has the keyboard. File opened by a click on its title: "a" chooses "Save
&as...". The menu bar focused by Alt alone: "d" is no shortcut there, the placement cursor stays.
Back in the window, "d" moves the cursor (Left+), which shows the check can see it."""

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    before = ed.card_screenshot()

    title = s.accessible("menu item", "File", app="Pintora")
    s.click(*s.accessible_box(title).center)
    s.settle(quiet=0.2)
    s.key("a")
    dialog = s.wait_window("Speichern unter", timeout=5)
    s.key("Escape")
    s.wait_window_gone(dialog)
    s.settle(quiet=0.3)
    e2e.check(not e2e.differing_pixels(before, ed.card_screenshot()),
              "a letter inside the menu moved the placement cursor")

    s.key("alt")
    s.settle(quiet=0.2)
    s.key("d")
    s.settle(quiet=0.3)
    s.key("Escape")
    s.settle(quiet=0.3)
    e2e.check(not e2e.differing_pixels(before, ed.card_screenshot()),
              "D with the menu bar focused moved the placement cursor")

    s.key("d")
    e2e.check(s.wait_until(lambda: e2e.differing_pixels(before, ed.card_screenshot()), timeout=3),
              "D in the window did not move the placement cursor")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
