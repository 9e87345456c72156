"""A metafile of arcs, pies and chords on boxes one and two pixels high or wide, opened from the
File menu: the card shows it at its own size, pixel for pixel as the GDI oracle played the same
file (tests/graphics/wmf_golden/thin-arcs.bmp). The metafile paints no background, so where the
oracle's surface stayed white the window's own background shows."""

import e2e
import e2e_metafile
import pintora


def test(s: e2e.Session) -> None:
    e2e_metafile.expect_golden(s, pintora.Editor(s), "thin-arcs")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
