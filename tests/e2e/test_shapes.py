"""Each shape tool of the toolbar, chosen by a click and dragged on the card with the left button:
the card shows exactly the figures the GDI oracle draws (golden/shapes.gdi), the rubber band
leaving no trace."""

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("RectangleButton")
    ed.drag_on_card((40, 60), (140, 120))
    ed.click_tool("EllipseButton")
    ed.drag_on_card((160, 60), (260, 130))
    ed.click_tool("RoundRectButton")
    # Dragged to the bottom right the corner sizes are negative, to the top left positive.
    ed.drag_on_card((280, 60), (380, 140))
    ed.drag_on_card((380, 280), (280, 170))
    ed.expect_card(pintora.runs("shapes"), what="shapes")


if __name__ == "__main__":
    e2e.main(test)
