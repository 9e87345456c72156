"""The New dialog ("Bitmap Dimensions") opens with the width field focused and its whole text
selected, so the first key replaces it; Tab to the height field selects that one's text too. The
same on the second opening."""

import pyatspi

import e2e
import pintora


def fields(s: e2e.Session):
    """The width and height fields of the open dialog, top to bottom."""
    dialog = s.accessible("dialog", "Bitmap Dimensions", app="Pintora", timeout=5)
    found = pyatspi.findAllDescendants(dialog, lambda o: o is not None and
                                       o.getRoleName() == "text")
    e2e.check(len(found) == 2, f"the dialog has {len(found)} text fields")
    return sorted(found, key=lambda o: s.accessible_box(o).top)


def test(s: e2e.Session) -> None:
    pintora.Editor(s)
    for opening, (width_key, height_key) in enumerate((("7", "5"), ("8", "6")), start=1):
        s.menu("f")
        s.settle(quiet=0.2)
        s.key("n")
        window = s.wait_window("Bitmap Dimensions", timeout=5)
        width, height = fields(s)
        before = s.accessible_text(width)
        e2e.check(before != "", "the width field is empty: nothing to replace")
        s.key(width_key)
        e2e.check(s.wait_until(lambda: s.accessible_text(width) == width_key, timeout=3),
                  f"opening {opening}: typing {width_key} into {before!r} gave "
                  f"{s.accessible_text(width)!r}")
        s.key("Tab")
        s.key(height_key)
        e2e.check(s.wait_until(lambda: s.accessible_text(height) == height_key, timeout=3),
                  f"opening {opening}: Tab then {height_key} gave {s.accessible_text(height)!r}")
        s.key("Escape")
        s.wait_window_gone(window)


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
