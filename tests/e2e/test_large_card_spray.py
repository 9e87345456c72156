"""A large card opened through File > Open and then left alone; the editor readies the next
restore point's rows as the Effects menu opens or the pen bar's "(*)" button is pressed:
"Especially Light" adds only white and black pixels and Ctrl+U brings back the card exactly as
the file holds it; after two sprays, Ctrl+U brings back the card as the first left it. "(*)"
answered Cancel leaves the card as it was; answered Continue, with Cancel in the colour dialog,
it sprays the brush colour (white) and Ctrl+U brings the card back."""

import time

import e2e
import pintora

WIDTH, HEIGHT = 2400, 1600
# The part of the card the checks read from the screen: inside the window on any layout.
SEEN = (700, 500)
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    seen = ed.open_picture(pintora.cells(WIDTH, HEIGHT), SEEN)

    def especially_light() -> None:
        # Left alone a while first, as a person takes to reach for the menu.
        time.sleep(0.5)
        ed.choose_effect("Especially Light")

    def sprayed() -> None:
        shot = ed.card_screenshot(*SEEN)
        changed = [(x, y) for y in range(SEEN[1]) for x in range(SEEN[0])
                   if shot.getpixel((x, y)) != seen.getpixel((x, y))]
        e2e.check(len(changed) > 1000, f"Especially Light changed only {len(changed)} pixels")
        marker = ed.marker_box()
        wrong = [p for p in changed if shot.getpixel(p) not in (WHITE, BLACK) and not (
            marker[0] <= p[0] < marker[2] and marker[1] <= p[1] < marker[3])]
        e2e.check(not wrong, f"Especially Light set {len(wrong)} pixels of other colours than "
                             f"white and black, the first {wrong[:1]}")

    def undo(what: str) -> None:
        ed.focus_card()
        s.key("ctrl+u")
        s.settle(quiet=0.3)
        ed.expect_card({}, base=seen, what=f"card after undo of {what}")

    especially_light()
    sprayed()
    undo("Especially Light")

    # Two sprays: the second one's restore point is the card as the first left it.
    especially_light()
    sprayed()
    first = ed.card_screenshot(*SEEN)
    especially_light()
    ed.focus_card()
    s.key("ctrl+u")
    s.settle(quiet=0.3)
    ed.expect_card({}, base=first, what="card after undo of the second spray")

    # The pen bar's "(*)" on the card left alone, the card as the first spray left it.
    ed.click_tool("PenButton")
    time.sleep(0.5)
    ed.click_pen_bar("Button7")
    s.wait_window("Canvas Pixels-Setup")
    s.key("Escape")
    s.wait_until(lambda: s.accessible("label", "ok!", app="Pintora", timeout=1), timeout=5)
    s.key("Return")
    s.settle(quiet=0.3)
    ed.expect_card({}, base=first, what="card after (*) cancelled")
    time.sleep(0.5)
    ed.click_pen_bar("Button7")
    s.wait_window("Canvas Pixels-Setup")
    s.key("alt+w")
    s.wait_window("Farbe")
    s.key("Escape")
    s.settle(quiet=0.3)
    shot = ed.card_screenshot(*SEEN)
    changed = [(x, y) for y in range(SEEN[1]) for x in range(SEEN[0])
               if shot.getpixel((x, y)) != first.getpixel((x, y))]
    e2e.check(len(changed) > 1000, f"(*) changed only {len(changed)} pixels")
    marker = ed.marker_box()
    wrong = [p for p in changed if shot.getpixel(p) != WHITE and not (
        marker[0] <= p[0] < marker[2] and marker[1] <= p[1] < marker[3])]
    e2e.check(not wrong, f"(*) sprayed {len(wrong)} pixels of another colour than the brush's")
    ed.focus_card()
    s.key("ctrl+u")
    s.settle(quiet=0.3)
    ed.expect_card({}, base=first, what="card after undo of (*)")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
