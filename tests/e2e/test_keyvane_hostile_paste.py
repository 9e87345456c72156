"""Pastes into Keyvane's box while another program owns the clipboard (Ctrl+V, Shift+Insert) or
the X selection (a middle click) and never finishes its answer: it is silent, answers only the
list of its types, stops in the middle of an incremental transfer, or sends it a byte at a time.
Each time the box takes keys again within 1.5 s, holds nothing of the paste, and the test's
ticks keep their schedule: the progress bar stands at the whole seconds since the first key.
The window repaints during the wait: the owner lays a window of its own over the empty part of
the box when the request reaches it and takes it away 150 ms later, and the box must be back on
the screen before the wait is over.

A program that answers (xclip) has its text pasted exactly, a long one up to the box's limit,
and a paste after the hostile ones is not disturbed by them.
"""

import subprocess
import time

import e2e
from e2e_peers import check_repainted_while_waiting, read_line
from test_clipboard_hostile_owners import owner_path

OWNERS = [["silent"], ["targets"], ["stall-incr"], ["trickle"]]
# The ways a paste is asked for: keys, or the mouse button, and the selection each reads.
PASTES = [("ctrl+v", "CLIPBOARD"), ("shift+Insert", "CLIPBOARD"), ("middle", "PRIMARY")]
RETURN_WITHIN = 1.5  # seconds from the paste to the next key's effect


def bar_position(bar) -> int:
    return int(bar.queryValue().currentValue)


def test(s: e2e.Session) -> None:
    s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    bar = s.accessible("progress bar", "Test progress", app="Keyvane")
    inside = s.accessible_box(box).at(200, 150)
    # Where the box holds no text and no caret: the lower right.
    area = s.accessible_box(box)
    cover = (area.left + 250, area.top + 100, 150, 80)
    crop = (cover[0], cover[1], cover[0] + cover[2], cover[1] + cover[3])

    s.type("go")
    started = time.monotonic()
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=5),
              f"the first key did not start the test: the status reads {status.name!r}")
    expected = "go"
    marker = 0
    timings = []
    for how, selection in PASTES:
        for argv in OWNERS:
            what = f"{how} with the {argv[0]} owner of {selection}"
            before = s.screenshot().crop(crop)
            owner = subprocess.Popen(
                [owner_path(), "--cover", ",".join(map(str, cover)), "--type", "UTF8_STRING",
                 "--selection", selection, *argv], env=s.env, stdout=subprocess.PIPE, text=True)
            try:
                e2e.check(read_line(owner, 5) == "ready", f"{what}: the owner did not start")
                letter = "abcdefghijklmnopqrstuvwxyz"[marker % 26]
                marker += 1
                start = time.monotonic()
                if how == "middle":
                    s.click(*inside, button=2)
                    s.key(letter, delay_ms=5)
                else:
                    s.key(how, letter, delay_ms=5)
                check_repainted_while_waiting(
                    owner, lambda: s.screenshot().crop(crop), before, start, what, "the paste",
                    f"{what}: the owner was asked nothing", "the box")
                expected += letter
                taken = s.wait_until(lambda: s.answered_text(box).endswith(letter), timeout=60,
                                     interval=0.02)
                elapsed = time.monotonic() - start
                timings.append(f"{what}: {elapsed:.2f} s")
                e2e.check(taken, f"{what}: the key after the paste was never taken")
                e2e.check(elapsed < RETURN_WITHIN,
                          f"{what}: the box took keys again only {elapsed:.2f} s after the paste")
                text = s.accessible_text(box)
                e2e.check(text == expected, f"{what}: the box holds {text!r}, not {expected!r}")
            finally:
                owner.kill()
                owner.wait()
    print("\n".join(timings))

    # Ticks are neither delayed nor lost by the waits: n ticks have come n seconds after the first
    # key (a tick may be late on a busy machine, never early).
    since = time.monotonic() - started
    position = bar_position(bar)
    e2e.check(since - 1.5 <= position <= since,
              f"{since:.1f} s after the first key the progress bar stands at {position}")

    # A program that answers: its text is pasted exactly, a long one too (three lines of 200 KB
    # sent by an incremental transfer), of which the box takes what fits in its 65,536
    # characters.
    s.clipboard_set("\u00e9t\u00e9 caf\u00e9 words".encode(), target="UTF8_STRING")
    s.key("ctrl+v")
    expected += "\u00e9t\u00e9 caf\u00e9 words"
    e2e.check(s.wait_until(lambda: s.accessible_text(box) == expected, timeout=5),
              f"xclip's text was not pasted exactly: {s.accessible_text(box)[-40:]!r}")
    long_lines = [("word%d " % i) * 25000 for i in range(3)]
    s.clipboard_set("\n".join(long_lines).encode(), target="UTF8_STRING")
    s.key("ctrl+v")
    expected = (expected + "\n".join(long_lines))[:65536]
    e2e.check(s.wait_until(lambda: len(s.accessible_text(box)) >= len(expected), timeout=20),
              "the long text was not pasted")
    text = s.accessible_text(box)
    e2e.check(text == expected,
              f"the long text was pasted as {[len(line) for line in text.split(chr(10))]}"
              " characters a line")

if __name__ == "__main__":
    e2e.main(test, accessibility=True)
