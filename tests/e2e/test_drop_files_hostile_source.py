"""Files dragged over Pintora's card and dropped by another program (drag_peer, an X client of the
tests' own that drags onto the window through the drag-and-drop protocol of X) that never gives
their addresses: it is silent, answers only the list of its types, stops in the middle of an
incremental transfer, or sends them a byte at a time. Each time Pintora takes keys again within
1.5 s of the drag's start, the card is unchanged, the drag is refused, the source is told that
its drop is over and refused, and no box comes. The window repaints during the wait: the source lays a window of its own over the card
when the request reaches it and takes it away 150 ms later, and the card must be back on the
screen well before the wait is over.

A source that answers has its file opened, after the hostile ones."""

import os
import pathlib
import time

import e2e
import pintora
from e2e_peers import check_repainted_while_waiting, read_line
from test_drop_files import pattern
from test_keyvane_hostile_drop import PEERS, RETURN_WITHIN, start_peer

URI_LIST = ("text/uri-list",)


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.focus_card()
    s.settle(quiet=0.5)
    card = ed.card_box()
    cover = e2e.Box(card.left + 100, card.top + 80, 200, 150)
    inside = (cover.left - card.left, cover.top - card.top,
              cover.left - card.left + cover.width, cover.top - card.top + cover.height)
    at = ed.card_point(200, 150)

    for argv in PEERS:
        what = f"a drop of the {argv[0]} source"
        before = ed.card_screenshot()
        start = time.monotonic()
        peer = start_peer(s, ed.app.window, at, argv, types=URI_LIST,
                          cover=(cover.left, cover.top, cover.width, cover.height))
        try:
            s.key("d", delay_ms=5)
            check_repainted_while_waiting(
                peer, lambda: ed.card_screenshot().crop(inside), before.crop(inside), start,
                what, "the drag came", f"{what}: the source was asked nothing", "the card")

            old_marker = ed.marker_box()
            ed.cursor = (ed.cursor[0] + 1, ed.cursor[1])
            new_marker = ed.marker_box()
            moved = s.wait_until(
                lambda: ed.card_screenshot().crop(new_marker).tobytes() !=
                before.crop(new_marker).tobytes(), timeout=60, interval=0.02)
            elapsed = time.monotonic() - start
            print(f"{what}: {elapsed:.2f} s")
            e2e.check(moved, f"{what}: the key after the drop was never taken")
            e2e.check(elapsed < RETURN_WITHIN,
                      f"{what}: Pintora took keys again only {elapsed:.2f} s after the drag came")
            e2e.check(read_line(peer, 5) == "status accepted=0",
                      f"{what}: the card took the drag of files whose names never came")
            e2e.check(read_line(peer, 5) == "finished accepted=0",
                      f"{what}: the source was not told that its drop was over and refused")

            s.settle(quiet=0.3, timeout=3)
            after = ed.card_screenshot()
            for marker in (old_marker, new_marker):
                after.paste(before.crop(marker), marker[:2])
            differ = e2e.differing_pixels(before, after)
            e2e.check(not differ, f"{what}: the drop changed the card at {differ[:5]}")
            e2e.check(not s.find_windows("^Pintora$"), f"{what}: a box came")
        finally:
            peer.kill()
            peer.wait()

    # A source that answers: the file it names opens, as File > Open would open it.
    path = os.path.join(s.temp, "dropped card.bmp")
    picture = pattern(140, 80, 31)
    picture.save(path)
    peer = start_peer(s, ed.app.window, at, ["serve", pathlib.Path(path).as_uri() + "\r\n"],
                      types=URI_LIST)
    try:
        e2e.check(read_line(peer, 5) == "status accepted=1", "the sound source's drag was refused")
        e2e.check(read_line(peer, 5) == "finished accepted=1",
                  "the sound source's drop was refused")
        found = s.locate(picture, timeout=5)
        e2e.check((found.left, found.top) == ed.card_origin(),
                  f"the dropped file is at {found.left, found.top}, not the card's place")
    finally:
        peer.kill()
        peer.wait()


if __name__ == "__main__":
    e2e.main(test)
