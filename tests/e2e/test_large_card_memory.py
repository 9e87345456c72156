"""What a large card costs the program's memory, read from /proc as it runs: opened through
File > Open and left alone, the card adds no more than itself and 48 MB, at its peak as well
as once settled (a card left alone holds no spare copy of the rows the window shows: that is
made when the Effects menu opens); opening the Effects menu also readies memory for a change of the whole card, and closing the menu without one gives it back
after the grace period; "Cut Black" chosen there then inverts what the screen shows, and at
its peak and once the card settled after it the program holds no more than two cards (the card
and its restore point) and 10% beside what it held before the open.

The figures are growth over the size before the open: the program's own start-up (its
libraries' pages, most of the 40 MB it holds with the start-up card) is not the card's."""

import os
import time

from PIL import Image, ImageOps

import e2e
import pintora

# Wider than the window, so that the spare of the rows it shows stays well under the 48 MB;
# the rest of the card is far more than that.
WIDTH, HEIGHT = 3000, 6000
SURFACE = WIDTH * HEIGHT * 4
MB = 1000 * 1000
# The memory readied for a change: the card's rows beyond those the window shows, at least.
LEAST_READIED = WIDTH * (HEIGHT - e2e.SCREEN_HEIGHT) * 4
GRACE = 1.5


def resident(pid: int, field: str = "VmRSS") -> int:
    """Bytes of the field of /proc/PID/status."""
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise e2e.Failure(f"no {field} for {pid}")


def mark_peak(pid: int) -> None:
    """Sets the process's high-water mark (VmHWM) back to its present resident size."""
    with open(f"/proc/{pid}/clear_refs", "w", encoding="ascii") as f:
        f.write("5")


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    pid = ed.app.process.pid
    path = os.path.join(s.temp, "large.bmp")
    card = Image.new("RGB", (WIDTH, HEIGHT), (40, 120, 200))
    card.paste((200, 60, 30), (0, 0, WIDTH // 2, HEIGHT // 2))
    card.save(path, "BMP")
    shown = ImageOps.invert(card.crop((0, 0, 400, 300)))
    del card

    s.settle(quiet=0.5)
    before = resident(pid)
    mark_peak(pid)
    ed.open_file(path)
    # Left alone past the time the editor waits before it copies the shown rows.
    s.settle(quiet=1.0)
    time.sleep(1.0)
    settled = resident(pid)
    opening = resident(pid, "VmHWM")
    print(f"before the open {before / MB:.1f} MB, settled {settled / MB:.1f} MB, peak "
          f"{opening / MB:.1f} MB, card {SURFACE / MB:.1f} MB")
    for what, size in (("the settled card", settled), ("the opening at its peak", opening)):
        e2e.check(size - before <= SURFACE + 48 * MB,
                  f"{what} added {(size - before) / MB:.1f} MB, more than the card "
                  f"({SURFACE / MB:.1f} MB) and 48 MB")

    # The Effects menu readies the memory in the background; Escape closes the menu and the
    # menu bar's focus, with no effect taken.
    ed.focus_card()
    s.menu("f")
    s.key("Right", "Right", "Right", "Right")
    e2e.check(s.wait_until(lambda: resident(pid) - settled >= 0.9 * LEAST_READIED, timeout=5),
              f"with the Effects menu open the program grew by only "
              f"{(resident(pid) - settled) / MB:.1f} MB")
    opened = resident(pid)
    s.key("Escape", "Escape")
    closed = time.monotonic()
    e2e.check(s.wait_until(lambda: resident(pid) <= settled + 8 * MB, timeout=GRACE + 5),
              f"{(resident(pid) - settled) / MB:.1f} MB stayed after the menu closed")
    waited = time.monotonic() - closed
    print(f"menu open {opened / MB:.1f} MB, back to {resident(pid) / MB:.1f} MB "
          f"{waited:.2f} s after the close")
    e2e.check(waited >= GRACE - 0.3, f"the memory went {waited:.2f} s after the close, "
                                     f"before the grace period of {GRACE} s")

    # "Cut Black" on the whole card, chosen from the menu as a person does; then the card is
    # left alone past the time the editor waits before it readies the next restore point.
    mark_peak(pid)
    ed.choose_effect("Cut Black")
    ed.expect_card({}, base=shown, what="the card after Cut Black")
    s.settle(quiet=1.0)
    time.sleep(GRACE + 0.5)
    after = resident(pid)
    peak = resident(pid, "VmHWM")
    bound = 2 * SURFACE * 1.1
    print(f"after Cut Black {after / MB:.1f} MB, its peak {peak / MB:.1f} MB, bound "
          f"{(before + bound) / MB:.1f} MB")
    for what, size in (("at its peak", peak), ("once settled", after)):
        e2e.check(size - before <= bound,
                  f"Cut Black {what} took the program {(size - before) / MB:.1f} MB beyond its "
                  f"size before the open, more than two cards and 10% ({bound / MB:.1f} MB)")
    e2e.check(ed.app.running(), f"Pintora ended:\n{ed.app.log()}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
