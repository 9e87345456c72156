"""Keyvane's box wraps its one line of words at the right edge while keys come one at a time,
and after Backspace: every shown line starts at a word, ends inside the box, and is as long as
it can be (the next line's first word would not have fitted after it). The last key typed is
drawn where the box says its character is."""

import e2e

WORDS = "the quick brown fox jumps over 42 lazy dogs "
TYPED = (WORDS * 4).rstrip() + " zebra"
ERASED = 3  # Backspaces at the end: "zebra" becomes "ze"
MARGIN = 8  # more than the box leaves between its text and the scroll bar


def test(s: e2e.Session) -> None:
    import pyatspi
    s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    # One key at a time, the box laid out again after each.
    s.type(TYPED, delay_ms=25)
    s.key(*["BackSpace"] * ERASED)
    expected = TYPED[:-ERASED]
    e2e.check(s.wait_until(lambda: s.accessible_text(box) == expected, timeout=10),
              f"the box holds {s.accessible_text(box)!r}")
    s.settle()

    text = box.queryText()
    # Where each character is drawn (x, y, width, height), as the box tells a screen reader.
    places = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in range(len(expected))]
    letters = [i for i, c in enumerate(expected) if c != " "]
    # A line starts at the first letter drawn lower than the letter before it.
    starts = [letters[0]] + [i for prev, i in zip(letters, letters[1:])
                             if places[i][1] > places[prev][1]]
    e2e.check(len(starts) >= 3, f"{len(expected)} characters drawn on {len(starts)} lines")
    ends = [next(i for i in reversed(letters) if i < nxt) for nxt in starts[1:]] + [letters[-1]]

    def right_of(i: int) -> int:
        return places[i][0] + places[i][2]

    # The text stops before the box's vertical scroll bar, within its few pixels of margin.
    bar = s.accessible_box(s.accessible("scroll bar", "Vertical scroll bar", app="Keyvane"))
    widest = max(right_of(end) for end in ends)
    space = places[expected.index(" ")][2]
    e2e.check(widest <= bar.left, f"a line ends at {widest}, under the scroll bar at {bar.left}")
    limit = bar.left - MARGIN
    for number, (start, end) in enumerate(zip(starts, ends), 1):
        e2e.check(start == 0 or expected[start - 1] == " ",
                  f"line {number} starts inside a word: {expected[start:end + 1]!r}")
        if number < len(starts):
            # The next line's first word would not have fitted.
            nxt = starts[number]
            word_end = expected.find(" ", nxt)
            last = (word_end if word_end >= 0 else len(expected)) - 1
            word = right_of(last) - places[nxt][0]
            e2e.check(right_of(end) + space + word > limit,
                      f"line {number} broke early: {expected[nxt:last + 1]!r} fitted after"
                      f" {expected[start:end + 1]!r}")

    # The last key's character is drawn: ink where the box says it lies.
    x, y, width, height = places[-1]
    shot = s.screenshot().convert("L")
    ink = [shot.getpixel((px, py)) for px in range(x, x + width) for py in range(y, y + height)]
    e2e.check(min(ink) < 128, f"nothing drawn where the last character lies ({x}, {y})")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
