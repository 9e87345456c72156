"""Files as a person meets them. A card with a second hard link, opened and saved through the
menus, stays one file: both names show the saved card, and the file keeps its inode. A named
pipe opened as a card does not hang the editor: the box says it cannot be opened, showing the
name as it is written, even when it looks like markup; the dialogs speak German."""

import os
import shutil

from PIL import Image

import e2e
import pintora


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    folder = os.path.join(s.temp, "cards")
    os.makedirs(folder)
    card = os.path.join(folder, "card.bmp")
    other_name = os.path.join(folder, "same card.bmp")
    shutil.copy(e2e.standard_card_path(), card)
    os.link(card, other_name)
    inode = os.stat(card).st_ino

    ed.open_file(card)
    s.settle()
    ed.click_tool("LineButton")
    ed.drag_on_card((20, 150), (380, 150))
    before = os.stat(card).st_mtime_ns
    ed.choose("f", "Save")
    e2e.check(s.wait_until(lambda: os.stat(card).st_mtime_ns != before, timeout=5),
              "Save did not write the card")
    s.settle(quiet=0.3)
    e2e.check(os.stat(card).st_ino == inode and os.stat(card).st_nlink == 2,
              "the save made a new file: the hard link is split")
    saved = Image.open(other_name).convert("RGB")
    e2e.check(all(saved.getpixel((x, 150)) == (0, 0, 0) for x in range(20, 380)),
              "the other name does not show the saved card")

    pipe = os.path.join(folder, "<b>card.bmp")
    os.mkfifo(pipe)
    ed.open_file(pipe)
    box = s.wait_window("^Pintora$", timeout=5)
    text = s.accessible("label", lambda name: "kann nicht ge" in name, app="Pintora", timeout=5)
    e2e.check(text.name == f"Datei {pipe} kann nicht geöffnet werden.",
              f"the box reads {text.name!r}")
    s.key("Return")
    s.wait_window_gone(box)
    e2e.check(ed.app.running(), "the editor ended")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
