"""Pintora as a Wayland client, with real input: weston nested in the display, the standard
card on the screen as weston draws it, and a line dragged across the card with the left button
(X input on weston's window, which weston hands to the program as Wayland pointer events)
lands on the card in the pen's colour, and nothing else on the card changes."""

import e2e
import e2e_wayland


def test(s: e2e.Session) -> None:
    compositor = e2e_wayland.Compositor(s, nested=True)
    app = compositor.start("Pintora", cwd=s.workdir())
    card = s.locate(e2e.standard_card(), timeout=10)
    e2e.check(compositor.view(app).app_id == "org.vellmoor.Pintora",
              "the editor's window is not known by its desktop id")
    s.settle()
    before = s.screenshot()

    compositor.drag(card.at(20, 40), card.at(120, 40))
    s.settle()
    after = s.screenshot()
    line = [after.getpixel(card.at(x, 40)) for x in range(20, 120)]
    e2e.check(all(p == (0, 0, 0) for p in line),
              f"the line from (20, 40) to (119, 40) is not all black: {sorted(set(line))[:5]}")
    changed = e2e.differing_pixels(before, after, e2e.Box(card.left, card.top, card.width,
                                                          card.height))
    stray = [p for p in changed if p[1] != 40 or not 20 <= p[0] < 120]
    e2e.check(not stray, f"pixels off the line changed: {stray[:5]}")
    e2e.check(app.running(), f"Pintora ended: {app.log()}")


if __name__ == "__main__":
    e2e.main(test, window_manager=False)
