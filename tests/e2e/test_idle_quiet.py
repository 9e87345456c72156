"""Pintora at idle on a real X server: its refresh timer wakes it a hundred times a second, yet
a tick that finds nothing changed sends the server nothing and repaints nothing. Counted, not
timed: the write calls of the whole process (its X connection and its event loop's wake-ups)
over three idle seconds stay far below one per tick, and the screen does not change."""

import time

import e2e

IDLE_SECONDS = 3
TICKS = IDLE_SECONDS * 100


def write_calls(pid: int) -> int:
    with open(f"/proc/{pid}/io", encoding="ascii") as f:
        for line in f:
            if line.startswith("syscw:"):
                return int(line.split()[1])
    raise AssertionError("no syscw line in /proc/<pid>/io")


def test(s: e2e.Session) -> None:
    app = s.start("Pintora", cwd=s.workdir())
    s.locate(e2e.standard_card(), timeout=5)
    s.settle(quiet=1.0)
    before = s.screenshot()
    writes = write_calls(app.process.pid)
    time.sleep(IDLE_SECONDS)
    writes = write_calls(app.process.pid) - writes
    after = s.screenshot()

    # The object editor's once-a-second tick may ask the server who owns the clipboard, and the
    # focused field's caret blinks: a few writes a second. One per tick would be 300.
    e2e.check(writes < TICKS // 10,
              f"{writes} write calls in {IDLE_SECONDS} idle seconds ({TICKS} ticks)")
    e2e.check(before.tobytes() == after.tobytes(), "the screen changed while the program was idle")
    e2e.check(app.running(), f"Pintora ended while idle:\n{app.log()}")


if __name__ == "__main__":
    e2e.main(test)
