"""The pen bar opened, 9 typed into its width field, and an ellipse and a round rectangle dragged
on the card: the outlines are 9 pixels wide with round joins, exactly as the GDI oracle draws
them (golden/wide_pen.gdi)."""

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("PenButton")
    e2e.check(s.wait_until(lambda: _card_moved(s, ed), timeout=5),
              "the card did not move right when the pen bar opened")
    s.click(*ed.pen_bar_point("PenSize"), repeat=3)
    s.key("ctrl+a")
    s.type("9")
    s.settle(quiet=0.2)
    ed.click_tool("EllipseButton")
    ed.drag_on_card((30, 40), (250, 270))
    ed.click_tool("RoundRectButton")
    ed.drag_on_card((380, 280), (270, 60))
    ed.expect_card(pintora.runs("wide_pen"), what="wide pen figures")


def _card_moved(s: e2e.Session, ed: pintora.Editor) -> bool:
    found = e2e.locate(s.screenshot(), ed.standard)
    return found is not None and (found.left, found.top) == ed.card_origin()


if __name__ == "__main__":
    e2e.main(test)
