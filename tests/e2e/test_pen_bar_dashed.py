"""The pen bar opened with its toolbar button, the dashed pen chosen there, and a rectangle
dragged on the card (which moved right by the bar's width): the outline is dashed as the GDI
oracle draws it (golden/dashed_rectangle.gdi), the gaps in the opaque white background."""

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("PenButton")
    e2e.check(s.wait_until(lambda: _card_moved(s, ed), timeout=5),
              "the card did not move right when the pen bar opened")
    ed.click_pen_bar("DashPen")
    ed.click_tool("RectangleButton")
    ed.drag_on_card((40, 160), (200, 260))
    ed.expect_card(pintora.runs("dashed_rectangle"), what="dashed rectangle")


def _card_moved(s: e2e.Session, ed: pintora.Editor) -> bool:
    found = e2e.locate(s.screenshot(), ed.standard)
    return found is not None and (found.left, found.top) == ed.card_origin()


if __name__ == "__main__":
    e2e.main(test)
