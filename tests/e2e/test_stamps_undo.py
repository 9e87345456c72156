"""The placement cursor moved with D and S and three palette pictures stamped at it from the pen
bar's palette: each lands unscaled with its top-left corner at (column x 10, row x 10). Then
Ctrl+U (Undo) brings back the card of the start-up snapshot, the standard card."""

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("PenButton")
    expected = ed.standard.copy()

    def stamp(keys: list[str], cursor: tuple[int, int], caption: str, picture: str) -> None:
        if keys:
            s.key(*keys)
        ed.cursor = cursor
        button = s.accessible("push button", caption, app="Pintora")
        s.click(*s.accessible_box(button).center)
        expected.paste(pintora.asset(picture), (cursor[0] * 10, cursor[1] * 10))
        s.settle(quiet=0.2)

    # The cursor starts at column 1, row 1.
    stamp(["d", "d", "s"], (3, 2), "Texture 2", "Image3.bmp")
    stamp(["d"] * 7, (10, 2), "Texture 3", "Image2.bmp")
    stamp(["s"] * 10, (10, 12), "Texture 4", "Image6.bmp")
    ed.expect_card({}, base=expected, what="three stamps")

    s.key("ctrl+u")
    s.settle(quiet=0.2)
    ed.expect_card({}, what="card after undo")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
