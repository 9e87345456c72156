"""Two metafiles opened one after the other from the File menu, each shown at its own size pixel
for pixel as the GDI oracle played it: round rectangles whose corners come out two pixels or
less at three pixels a unit, which are the picture's rectangles, and ellipses under a window
whose origin lies far from 0, whose own size is mapped from the logical origin."""

import e2e
import e2e_metafile
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    for name in ("zero-corner-roundrects", "far-window-origin"):
        e2e_metafile.expect_golden(s, ed, name)


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
