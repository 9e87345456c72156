"""Pintora sleeps when nothing changes, like the desktop's other paint programs: with the card
left alone the process (all its threads) is not woken over ten seconds, neither with the plain
window nor with the object editor open. Its ticks still do their work as soon as something
changes: a key moves the placement marker, and after Ctrl+C put the card on the clipboard the
object editor's tick puts the object picture there within its second. The same holds with a
4000 x 4000 object picture opened in the object editor."""

import io
import os
import time

from PIL import Image

import e2e
import pintora

IDLE_SECONDS = 10
# A stray wake-up or two (the window manager, the X server); the ticks alone would be over a
# thousand (10 ms) or ten (1 s).
MOST_WAKES = 4


def voluntary_switches(pid: int) -> int:
    """How often the process's threads went to sleep and were woken again, so far."""
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{thread}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def wakes_while_idle(s: e2e.Session, pid: int) -> int:
    s.settle(quiet=1.5)
    before = voluntary_switches(pid)
    time.sleep(IDLE_SECONDS)
    return voluntary_switches(pid) - before


def clipboard_size(s: e2e.Session):
    data = s.clipboard_get("image/png")
    return Image.open(io.BytesIO(data)).size if data else None


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    pid = ed.app.process.pid
    wakes = wakes_while_idle(s, pid)
    print(f"plain window: woken {wakes} times in {IDLE_SECONDS} idle seconds")
    e2e.check(wakes <= MOST_WAKES, f"woken {wakes} times in {IDLE_SECONDS} idle seconds")

    # The refresh follows a key at once after the sleep.
    ed.focus_card()
    before = ed.card_screenshot()
    s.key("d")
    e2e.check(s.wait_until(lambda: e2e.differing_pixels(before, ed.card_screenshot()), timeout=2),
              "D after the idle time did not move the placement marker")

    ed.click_tool("PenButton")
    s.settle()
    ed.click_pen_bar("Button6")
    cut = s.accessible("push button", "Color-tr Cut", app="Pintora")
    e2e.check(s.wait_until(lambda: s.accessible_box(cut).width > 0, timeout=5),
              "Edit did not open the object editor")
    wakes = wakes_while_idle(s, pid)
    print(f"object editor open: woken {wakes} times in {IDLE_SECONDS} idle seconds")
    e2e.check(wakes <= MOST_WAKES,
              f"woken {wakes} times in {IDLE_SECONDS} idle seconds with the object editor open")

    # Ctrl+C puts the 400 x 300 card there; the next preview tick replaces it by the 16 x 17
    # object picture, as it always did.
    ed.focus_card()
    s.key("ctrl+c")
    e2e.check(s.wait_until(lambda: clipboard_size(s) == (16, 17), timeout=2.5, interval=0.1),
              f"the clipboard holds a picture of {clipboard_size(s)} after the tick")

    # A large object picture left alone costs nothing either: the tick that finds it unchanged
    # does not copy it around (it used to, every second).
    path = os.path.join(s.temp, "object.bmp")
    Image.new("RGB", (4000, 4000), (40, 120, 200)).save(path)
    opener = s.accessible_box(s.accessible("push button", "Open", app="Pintora"))
    s.click(*opener.center)
    dialog = s.wait_window("Open|Öffnen", timeout=5)
    s.type(path)
    s.key("Return")
    s.wait_window_gone(dialog)
    time.sleep(2)
    wakes = wakes_while_idle(s, pid)
    print(f"4000 x 4000 object: woken {wakes} times in {IDLE_SECONDS} idle seconds")
    e2e.check(wakes <= MOST_WAKES,
              f"woken {wakes} times in {IDLE_SECONDS} idle seconds with a 4000 x 4000 object")
    ed.focus_card()
    s.key("ctrl+c")
    e2e.check(s.wait_until(lambda: clipboard_size(s) == (4000, 4000), timeout=10, interval=0.3),
              f"the clipboard holds a picture of {clipboard_size(s)}, not the opened object")
    e2e.check(ed.app.running(), f"Pintora ended:\n{ed.app.log()}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
