"""Ctrl+V while another program owns the clipboard and misbehaves: it never answers, answers only
the list of its types, stops in the middle of an incremental transfer, sends it a byte at a
time, or offers a bitmap whose header promises far more pixels than it holds. Each time Pintora
takes input again within 1.5 s and the card is unchanged.

While it waits for the owner the window goes on repainting: the owner (selection_owner) lays a
window of its own over the card when the request reaches it and takes it away 150 ms later, and
the card must be back on the screen well before the wait of one second is over.
"""

import os
import struct
import subprocess
import time

import e2e
import pintora
from e2e_peers import check_repainted_while_waiting, read_line

# The owner's behaviours that give no answer; then those that serve a file.
SILENT_OWNERS = [["silent"], ["targets"], ["stall-incr"], ["trickle"]]
RETURN_WITHIN = 1.5  # seconds from the key to the next key's effect


def lying_bmp(width: int, height: int) -> bytes:
    """A 24-bit bitmap that declares width x height pixels and holds 1 KB of them."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    data = bytes(1024)
    return (b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) +
            info + data)


def owner_path() -> str:
    path = os.path.join(e2e.build_dir(), "tests", "e2e", "selection_owner")
    if not os.access(path, os.X_OK):
        raise e2e.Skip("selection_owner is not built (no xcb headers)")
    return path


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.focus_card()
    s.settle(quiet=0.5)
    cover = ed.card_box(200, 150)
    cover = e2e.Box(cover.left + 100, cover.top + 80, 200, 150)
    bmp = os.path.join(s.temp, "lying.bmp")
    with open(bmp, "wb") as f:
        f.write(lying_bmp(5000, 5000))
    cases = [(argv, True) for argv in SILENT_OWNERS] + [(["file", "image/bmp", bmp], False)]

    for argv, waits in cases:
        what = " ".join(argv[:2])
        before = ed.card_screenshot()
        owner = subprocess.Popen(
            [owner_path(), "--cover", f"{cover.left},{cover.top},{cover.width},{cover.height}",
             *argv], env=s.env, stdout=subprocess.PIPE, text=True)
        try:
            e2e.check(read_line(owner, 5) == "ready", f"the {what} owner did not start")
            start = time.monotonic()
            s.key("ctrl+v", "d", delay_ms=5)
            card = ed.card_box()
            inside = (cover.left - card.left, cover.top - card.top,
                      cover.left - card.left + cover.width, cover.top - card.top + cover.height)
            check_repainted_while_waiting(
                owner, lambda: ed.card_screenshot().crop(inside), before.crop(inside), start,
                what, "Ctrl+V", f"Pintora asked the {what} owner nothing", "the card",
                timed=waits)

            old_marker = ed.marker_box()
            ed.cursor = (ed.cursor[0] + 1, ed.cursor[1])
            new_marker = ed.marker_box()
            moved = s.wait_until(
                lambda: ed.card_screenshot().crop(new_marker).tobytes() !=
                before.crop(new_marker).tobytes(), timeout=10, interval=0.02)
            elapsed = time.monotonic() - start
            e2e.check(moved, f"{what}: the key after Ctrl+V was never taken")
            e2e.check(elapsed < RETURN_WITHIN,
                      f"{what}: Pintora took input again only {elapsed:.2f} s after Ctrl+V")

            s.settle(quiet=0.3, timeout=3)
            after = ed.card_screenshot()
            for marker in (old_marker, new_marker):
                after.paste(before.crop(marker), marker[:2])
            differ = e2e.differing_pixels(before, after)
            e2e.check(not differ, f"{what}: the paste changed the card at {differ[:5]}")
        finally:
            owner.kill()
            owner.wait()


if __name__ == "__main__":
    e2e.main(test)
