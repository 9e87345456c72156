"""Keyvane's box edits as a platform text box does, through real keys and pointer events: the
caret keys and Backspace, a drag that selects (drawn highlighted, and owned as the X selection
that another program reads), a double click that selects a word, Ctrl+A and Ctrl+C that give
another program the text, Ctrl+V of another program's clipboard, and Ctrl+Z."""

import e2e

WORDS = "the quick brown fox jumps over the lazy dog "


def highlighted(s: e2e.Session, box: e2e.Box) -> int:
    """Pixels of the box in the selection's colour: saturated, and not the black of the text."""
    shot = s.screenshot()
    left, top, right, bottom = box.bounds
    count = 0
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = shot.getpixel((x, y))
            if max(r, g, b) - min(r, g, b) > 80:
                count += 1
    return count


def test(s: e2e.Session) -> None:
    s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    area = s.accessible_box(box)
    text = box.queryText()

    def shown() -> str:
        return s.accessible_text(box)

    def expect(value: str, what: str) -> None:
        e2e.check(s.wait_until(lambda: shown() == value, timeout=5),
                  f"{what}: the box holds {shown()!r}, not {value!r}")

    s.type(WORDS * 3)
    expect(WORDS * 3, "typing")
    # The caret keys: to the start, a word on, two letters back out again.
    s.key("ctrl+Home", "ctrl+Right", "Right", "Right", "BackSpace", "BackSpace")
    expect("the " + (WORDS * 3)[6:], "Ctrl+Home, Ctrl+Right, Right and Backspace")
    # The two Backspaces are taken back together.
    s.key("ctrl+z")
    expect(WORDS * 3, "Ctrl+Z")
    e2e.check(highlighted(s, area) == 0, "something is highlighted before anything is selected")

    # A drag over "quick brown" selects it, draws it highlighted, and gives it to the X selection.
    def centre(offset: int) -> tuple[int, int]:
        x, y, width, height = text.getCharacterExtents(offset, 0)
        return x + width // 2, y + height // 2

    def before(offset: int) -> tuple[int, int]:
        x, y, width, height = text.getCharacterExtents(offset, 0)
        return x + 1, y + height // 2

    s.drag(before(4), before(15))
    e2e.check(s.wait_until(lambda: s.clipboard_get("UTF8_STRING", "primary") == b"quick brown",
                           timeout=5),
              f"the X selection holds {s.clipboard_get('UTF8_STRING', 'primary')!r}")
    e2e.check(highlighted(s, area) > 200, "the dragged-over words are not highlighted")
    # A double click selects the word under the pointer.
    s.click(*centre(17), repeat=2)
    e2e.check(s.wait_until(lambda: s.clipboard_get("UTF8_STRING", "primary") == b"fox",
                           timeout=5),
              f"the double click selected {s.clipboard_get('UTF8_STRING', 'primary')!r}")

    # Ctrl+A and Ctrl+C give another program the whole text.
    s.key("ctrl+a", "ctrl+c")
    e2e.check(s.wait_until(lambda: s.clipboard_get("UTF8_STRING") == (WORDS * 3).encode(),
                           timeout=5),
              f"Ctrl+C copied {s.clipboard_get('UTF8_STRING')[:40]!r}")

    # Another program's clipboard replaces the selection on Ctrl+V.
    s.clipboard_set(b"from another program", target="UTF8_STRING")
    s.key("ctrl+a", "ctrl+v")
    expect("from another program", "Ctrl+V over the whole text")
    s.key("End", "shift+Home", "Delete")
    expect("", "Shift+Home and Delete")
    s.save_screenshot(e2e.artifacts_dir() + "/keyvane_box_editing.png")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
