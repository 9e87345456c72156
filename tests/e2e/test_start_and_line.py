"""Pintora starts, uncovers and maximises its window, shows the standard card, and a line dragged
across the card with the left button lands on it in the pen's colour."""

import e2e


def test(s: e2e.Session) -> None:
    s.start("Pintora", cwd=s.workdir())
    card = s.locate(e2e.standard_card(), timeout=5)
    before = s.screenshot()

    # The line tool is chosen at start and the pen is black, one pixel wide. A line leaves out
    # its last point.
    s.drag(card.at(20, 40), card.at(120, 40))
    s.settle()
    after = s.screenshot()

    line = [after.getpixel(card.at(x, 40)) for x in range(20, 120)]
    e2e.check(all(p == (0, 0, 0) for p in line),
              f"the line from (20, 40) to (119, 40) is not all black: {sorted(set(line))[:5]}")
    e2e.check(after.getpixel(card.at(120, 40)) == before.getpixel(card.at(120, 40)),
              "the line's last point was drawn")
    # Nothing else on the card changed (the rows above and below keep their pixels).
    changed = e2e.differing_pixels(before, after, e2e.Box(card.left, card.top + 30, 200, 21))
    stray = [p for p in changed if p[1] != 10 or not 20 <= p[0] < 120]
    e2e.check(not stray, f"pixels off the line changed: {stray[:5]}")


if __name__ == "__main__":
    e2e.main(test)
