"""Text dragged over Keyvane's box and dropped by another program (drag_peer, an X client of the
tests' own that drags onto the window through the drag-and-drop protocol of X) that never gives
the text: it is silent, answers only the list of its types, stops in the middle of an
incremental transfer, or sends it a byte at a time. The text is asked for once, when the drag
comes over the window. Each time the box takes keys again within 1.5 s of the drag's start and
holds nothing of the drop, the drag is refused, the source is told that its drop is over and
refused, and no box comes. The window repaints during the wait: the source lays a window of its
own over the empty part of the box when the request reaches it and takes it away 150 ms later,
and the box must be back on the screen before the wait is over.

The same for a program of the toolkit (e2e_drag_source) that hangs once it is asked for its text,
dragged from at a hand's pace. A source that answers has its text dropped into the box, after
the hostile ones.
"""

import os
import subprocess
import time

import e2e
from e2e_peers import check_repainted_while_waiting, read_line
from test_drop_files import drag_source

PEERS = [["silent"], ["targets"], ["stall-incr"], ["trickle"]]
RETURN_WITHIN = 1.5  # seconds from the drag's start to the next key's effect


def peer_path() -> str:
    path = os.path.join(e2e.build_dir(), "tests", "e2e", "drag_peer")
    if not os.access(path, os.X_OK):
        raise e2e.Skip("drag_peer is not built (no xcb headers)")
    return path


def start_peer(s: e2e.Session, window: int, at: tuple[int, int], argv: list[str],
               cover=None, types=("UTF8_STRING",)) -> subprocess.Popen:
    options = [o for t in types for o in ("--type", t)]
    if cover is not None:
        options += ["--cover", ",".join(map(str, cover))]
    return subprocess.Popen([peer_path(), *options, str(window), f"{at[0]},{at[1]}", *argv],
                            env=s.env, stdout=subprocess.PIPE, text=True)


def test(s: e2e.Session) -> None:
    app = s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    area = s.accessible_box(box)
    inside = area.at(200, 60)
    # Where the box holds no text and no caret: the lower right.
    cover = (area.left + 250, area.top + 100, 150, 80)
    crop = (cover[0], cover[1], cover[0] + cover[2], cover[1] + cover[3])

    s.type("go")
    expected = "go"
    timings = []
    for marker, argv in enumerate(PEERS):
        what = f"a drop of the {argv[0]} source"
        before = s.screenshot().crop(crop)
        start = time.monotonic()
        peer = start_peer(s, app.window, inside, argv, cover=cover)
        try:
            letter = "abcd"[marker]
            s.key(letter, delay_ms=5)
            check_repainted_while_waiting(
                peer, lambda: s.screenshot().crop(crop), before, start, what, "the drag came",
                f"{what}: the source was asked nothing", "the box")
            expected += letter
            taken = s.wait_until(lambda: s.answered_text(box).endswith(letter), timeout=60,
                                 interval=0.02)
            elapsed = time.monotonic() - start
            timings.append(f"{what}: {elapsed:.2f} s")
            e2e.check(taken, f"{what}: the key after the drag came was never taken")
            e2e.check(elapsed < RETURN_WITHIN,
                      f"{what}: the box took keys again only {elapsed:.2f} s after the drag came")
            e2e.check(read_line(peer, 5) == "status accepted=0",
                      f"{what}: the box took the drag of a text that never came")
            e2e.check(read_line(peer, 5) == "finished accepted=0",
                      f"{what}: the source was not told that its drop was over and refused")
            text = s.accessible_text(box)
            e2e.check(text == expected, f"{what}: the box holds {text!r}, not {expected!r}")
            e2e.check(not s.find_windows("^Keyvane$", pid=app.process.pid)[1:],
                      f"{what}: a box came")
        finally:
            peer.kill()
            peer.wait()
    # A program of the window system's toolkit that hangs once it is asked for its text, dragged
    # from at a hand's pace: the box takes a key right after the drop, once its window has the
    # keyboard back from the source's, within the wait.
    source = drag_source(s, "--text", "never given", "--stall", "5")
    s.drag_between_windows(source.geometry().center, inside, lift=(-6, -4))
    start = time.monotonic()
    s.activate(app.window)
    s.key("e", delay_ms=5)
    expected += "e"
    taken = s.wait_until(lambda: s.answered_text(box).endswith("e"), timeout=60, interval=0.02)
    elapsed = time.monotonic() - start
    timings.append(f"a drop of a hung program: {elapsed:.2f} s after the release")
    e2e.check(taken, "the key after the drop of a hung program was never taken")
    e2e.check(elapsed < RETURN_WITHIN,
              f"the box took keys again only {elapsed:.2f} s after the drop of a hung program")
    e2e.check("asked" in source.log(), "the hung program was asked nothing")
    e2e.check(s.wait_until(lambda: "drop: " in source.log(), timeout=15),
              "the hung program's drag did not end")
    e2e.check(source.log().split("drop: ")[-1].split()[0] == "ignore",
              "the drag of a text that never came was taken")
    text = s.accessible_text(box)
    e2e.check(text == expected, f"after a hung program's drop the box holds {text!r}")
    source.process.terminate()
    source.process.wait(timeout=5)
    print("\n".join(timings))

    # A source that answers: its text goes into the box where it was dropped, here at the end.
    peer = start_peer(s, app.window, area.at(400, 150), ["serve", " dropped words"])
    try:
        e2e.check(read_line(peer, 5) == "status accepted=1", "the sound source's drag was refused")
        e2e.check(read_line(peer, 5) == "finished accepted=1", "the sound source's drop was refused")
        expected += " dropped words"
        e2e.check(s.wait_until(lambda: s.accessible_text(box) == expected, timeout=5),
                  f"the box holds {s.accessible_text(box)!r}, not {expected!r}")
    finally:
        peer.kill()
        peer.wait()


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
