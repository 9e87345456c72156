"""A 1500 x 1200 card made with File > New is larger than the drawing area: both scroll bars show,
their thumbs at the start. Dragged with the mouse to the far end, each thumb is seen at the end
of its track, as long as the visible part of the card is of the whole card."""

import e2e
import pintora

STATUS_BAR_HEIGHT = 18
BUTTON_FACE = (239, 239, 239)
# The toolkit's scroll bar extent, which the arrow buttons' length follows too.
BAR_THICKNESS = 14


def new_card(s: e2e.Session, width: int, height: int) -> None:
    s.menu("f")
    s.key("n")
    dialog = s.wait_window("Bitmap Dimensions")
    s.key("ctrl+a")
    s.type(str(width))
    s.key("Tab", "ctrl+a")
    s.type(str(height))
    s.key("Return")
    s.wait_window_gone(dialog)
    s.settle(quiet=0.3)


def thumb_as_seen(shot, start: tuple[int, int], end: tuple[int, int]) -> tuple[int, int]:
    """The longest run of the button face on the line from start to end (the track between the
    arrow buttons): (offset from start, length)."""
    (x0, y0), (x1, y1) = start, end
    steps = max(abs(x1 - x0), abs(y1 - y0))
    best, run = (-1, 0), None
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        on = i < steps and shot.getpixel((x, y)) == BUTTON_FACE
        if on and run is None:
            run = i
        if not on and run is not None:
            if i - run > best[1]:
                best = (run, i - run)
            run = None
    return best


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    new_card(s, 1500, 1200)
    window = ed.app.geometry()
    right = window.left + window.width - 1
    bottom = window.top + window.height - 1 - STATUS_BAR_HEIGHT
    left = ed.client_left
    top = ed.toolbar_top + pintora.TOOLBAR_HEIGHT

    shot = s.screenshot()
    thickness = BAR_THICKNESS
    visible_w = window.width - thickness
    visible_h = bottom - top + 1 - thickness
    middle_h = bottom - thickness // 2
    middle_v = right - thickness // 2
    # Tracks between the arrow buttons, each as long as the bar is thick.
    across = ((left + thickness, middle_h), (left + visible_w - thickness, middle_h))
    down = ((middle_v, top + thickness), (middle_v, top + visible_h - thickness))
    track_w = across[1][0] - across[0][0]
    track_h = down[1][1] - down[0][1]
    expected_w = track_w * visible_w / 1500
    expected_h = track_h * visible_h / 1200

    def expect(where: str, shot, at_end: bool) -> None:
        for name, line, track, expected in (("horizontal", across, track_w, expected_w),
                                            ("vertical", down, track_h, expected_h)):
            start, length = thumb_as_seen(shot, *line)
            want = track - expected if at_end else 0
            if abs(start - want) > 4 or abs(length - expected) > 6:
                shot.save(f"{e2e.artifacts_dir()}/scroll_thumbs-{where}.png")
            e2e.check(abs(start - want) <= 4,
                      f"{where}: the {name} thumb is seen at {start} of a {track}-pixel track, "
                      f"not at {want:.0f}")
            e2e.check(abs(length - expected) <= 6,
                      f"{where}: the {name} thumb is {length} pixels long, not {expected:.0f}")

    expect("after New", shot, at_end=False)

    # Each thumb dragged from its middle far past the end of its track.
    s.drag((across[0][0] + int(expected_w) // 2, middle_h), (right + 200, middle_h))
    s.drag((middle_v, down[0][1] + int(expected_h) // 2), (middle_v, bottom + 200))
    s.settle(quiet=0.3)
    expect("scrolled to the bottom right", s.screenshot(), at_end=True)


if __name__ == "__main__":
    e2e.main(test)
