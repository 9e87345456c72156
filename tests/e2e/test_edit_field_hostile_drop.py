"""Text dragged over an edit field of Pintora (the width field of the New dialog) and dropped by
another program (drag_peer) that never gives the text: it is silent, answers only the list of
its types, stops in the middle of an incremental transfer, or sends it a byte at a time. Each
time the field takes keys again within 1.5 s of the drag's start with nothing dropped, the drag
is refused and the source is told that its drop is over and refused. A source that answers has
its text dropped into the field, after the hostile ones."""

import time

import e2e
import pintora
from e2e_peers import read_line
from test_keyvane_hostile_drop import PEERS, RETURN_WITHIN, start_peer


def test(s: e2e.Session) -> None:
    window, field = pintora.Editor(s).new_card_width_field()
    inside = s.accessible_box(field).at(s.accessible_box(field).width - 4, 8)
    expected = "1"

    for digit, argv in enumerate(PEERS, start=2):
        what = f"a drop of the {argv[0]} source"
        start = time.monotonic()
        peer = start_peer(s, window, inside, argv)
        try:
            s.key(str(digit), delay_ms=5)
            expected += str(digit)
            taken = s.wait_until(lambda: s.answered_text(field) == expected, timeout=60,
                                 interval=0.02)
            elapsed = time.monotonic() - start
            print(f"{what}: {elapsed:.2f} s")
            e2e.check(taken, f"{what}: the field holds {s.answered_text(field)!r}, not "
                      f"{expected!r}")
            e2e.check(elapsed < RETURN_WITHIN,
                      f"{what}: the field took keys again only {elapsed:.2f} s after the drag came")
            e2e.check(read_line(peer, 5) == "status accepted=0",
                      f"{what}: the field took the drag of a text that never came")
            e2e.check(read_line(peer, 5) == "finished accepted=0",
                      f"{what}: the source was not told that its drop was over and refused")
        finally:
            peer.kill()
            peer.wait()

    # A source that answers: its text goes in where it was dropped, at the end.
    peer = start_peer(s, window, inside, ["serve", "78"])
    try:
        e2e.check(read_line(peer, 5) == "status accepted=1", "the sound source's drag was refused")
        e2e.check(read_line(peer, 5) == "finished accepted=1", "the sound source's drop was refused")
        expected += "78"
        e2e.check(s.wait_until(lambda: s.answered_text(field) == expected, timeout=5),
                  f"the dropped text gave {s.answered_text(field)!r}, not {expected!r}")
    finally:
        peer.kill()
        peer.wait()
    s.key("Escape")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
