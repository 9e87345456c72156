"""A save killed halfway loses nothing. Pintora saves a large card through the menu and is
killed (SIGKILL) in the middle of the write: over a hard-linked card (written in place, with a
copy of the old contents kept aside) the next Pintora's Open shows the old card and puts its
bytes back under both names; over a plain card the name keeps the old card, and the temporary
the killed save left is gone after the next save in that folder. A save through a link whose
target does not exist yet creates the target and keeps the link."""

import os
import struct
import threading
import time

import e2e
import pintora

SIDE = 5000  # 75 MB at 24 bits: a write long enough to be killed in
BLUE = (0, 0, 255)


def write_card(path: str) -> bytes:
    """A white card with a blue band across rows 140 to 160, where the test draws its line."""
    stride = SIDE * 3
    white = b"\xff" * stride
    band = b"\xff\x00\x00" * SIDE  # blue, green, red: blue
    rows = [band if 140 <= SIDE - 1 - y <= 160 else white for y in range(SIDE)]
    data = b"".join(rows)
    head = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)
    with open(path, "rb") as f:
        return f.read()


def read(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def leftovers(folder: str) -> list[str]:
    return sorted(n for n in os.listdir(folder) if n.startswith(".pintora-"))


def draw_line(ed: pintora.Editor) -> None:
    ed.click_tool("LineButton")
    ed.drag_on_card((20, 150), (380, 150))
    ed.s.settle(quiet=0.3)


def save_and_kill(s: e2e.Session, ed: pintora.Editor, folder: str, sign: str) -> bool:
    """Chooses Save and kills the program as soon as a file whose name starts with sign shows in
    the folder; False when the save was over before it could be killed. The folder is watched
    from a thread of its own, since choosing the menu item returns only once the window has
    settled."""
    killed = threading.Event()

    def watch() -> None:
        deadline = time.time() + 30
        while time.time() < deadline and ed.app.process.poll() is None:
            if any(n.startswith(sign) for n in os.listdir(folder)):
                ed.app.process.kill()
                killed.set()
                return
            time.sleep(0.0002)

    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        ed.choose("f", "Save")
    except e2e.Failure:
        pass  # the window went while the menu was still being looked at
    watcher.join()
    ed.app.process.wait()
    return killed.is_set()


def line_shown(ed: pintora.Editor) -> bool:
    shot = ed.card_screenshot()
    return all(shot.getpixel((x, 150)) == (0, 0, 0) for x in range(40, 360, 40))


def test(s: e2e.Session) -> None:
    folder = os.path.join(s.temp, "cards")
    os.makedirs(folder)

    # A hard-linked card: the save writes into the file itself.
    card = os.path.join(folder, "card.bmp")
    other = os.path.join(folder, "same card.bmp")
    old = write_card(card)
    os.link(card, other)
    ed = pintora.Editor(s)
    ed.open_file(card)
    s.settle(quiet=0.5, timeout=20)
    draw_line(ed)
    e2e.check(line_shown(ed), "the line was not drawn")
    e2e.check(save_and_kill(s, ed, folder, ".pintora-old-"),
              "the save ended before the copy of the old contents could be seen")
    ed = pintora.Editor(s)
    ed.open_file(card)
    s.settle(quiet=0.5, timeout=20)
    e2e.check(not line_shown(ed), "the open after the killed save does not show the old card")
    e2e.check(ed.card_screenshot().getpixel((200, 150)) == BLUE, "the old card's band is not shown")
    e2e.check(read(card) == old and read(other) == old,
              "the old card is not back under both names")
    e2e.check(os.stat(card).st_nlink == 2, "the hard link was split")
    e2e.check(leftovers(folder) == [], f"left in the folder: {leftovers(folder)}")

    # A plain card: a temporary renamed over it.
    plain = os.path.join(folder, "plain.bmp")
    old_plain = write_card(plain)
    ed.open_file(plain)
    s.settle(quiet=0.5, timeout=20)
    draw_line(ed)
    e2e.check(save_and_kill(s, ed, folder, ".pintora-save-"),
              "the save ended before its temporary could be seen")
    e2e.check(read(plain) == old_plain, "the killed save changed the plain card")
    e2e.check(any(n.startswith(".pintora-save-") for n in leftovers(folder)),
              "the killed save left no temporary: nothing to clean up")
    ed = pintora.Editor(s)
    ed.open_file(plain)
    s.settle(quiet=0.5, timeout=20)
    draw_line(ed)
    before = os.stat(plain).st_mtime_ns
    ed.choose("f", "Save")
    e2e.check(s.wait_until(lambda: os.stat(plain).st_mtime_ns != before, timeout=20),
              "Save did not write the card")
    e2e.check(s.wait_until(lambda: leftovers(folder) == [], timeout=10),
              f"the next save left {leftovers(folder)}")

    # A link to a card that does not exist yet.
    link = os.path.join(folder, "link.bmp")
    target = os.path.join(folder, "made", "new card.bmp")
    os.makedirs(os.path.dirname(target))
    os.symlink(target, link)
    ed.choose("f", "Save as...")
    dialog = s.wait_window("Speichern unter", timeout=5)
    s.key("ctrl+a")
    s.type(link)
    s.key("Return")
    s.wait_window_gone(dialog)
    e2e.check(s.wait_until(lambda: os.path.exists(target), timeout=20),
              "the save through the link did not create its target")
    e2e.check(os.path.islink(link), "the link was replaced by a file")
    e2e.check(read(target)[:2] == b"BM", "the link's target is not a bitmap file")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
