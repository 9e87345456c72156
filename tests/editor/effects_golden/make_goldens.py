#!/usr/bin/env python3
"""Renders the effects' golden scenes with the GDI oracle and writes their hashes.

Each scene is a card of coloured cells (the same formula as CellCard in effects_fixture.cpp),
then the block transfers of one raster pass as the card editor makes them: the rectangle from
the pass's first corner to the card's size copied onto itself, then the card as it was drawn
back at the pass's point. The card editor's canvas hands a hatched brush to GDI with a
transparent background in the inverse colour, a solid one opaque in its own colour.

The goldens are large, so only their hashes are kept: FNV-1a 64 over red, green and blue of
every pixel, rows from the top. Usage: make_goldens.py ORACLE [OUT]; OUT defaults to
hashes.txt beside this script.
"""
import os
import subprocess
import sys
import tempfile

CELL_W, CELL_H = 50, 36
BRUSH = "3080C0"  # the brush colour as red, green, blue
INVERSE = "CF7F3F"


def cell_rgb(i, j):
    return ((i * 53 + j * 17 + 40) % 256, (i * 29 + j * 71 + 90) % 256,
            (i * 101 + j * 13 + 200) % 256)


def card_commands(w, h):
    out = [f"surface {w} {h} 24"]
    for j in range((h + CELL_H - 1) // CELL_H):
        for i in range((w + CELL_W - 1) // CELL_W):
            r, g, b = cell_rgb(i, j)
            out.append(f"fillrect {i * CELL_W} {j * CELL_H} {min(w, (i + 1) * CELL_W)} "
                       f"{min(h, (j + 1) * CELL_H)} {r:02X}{g:02X}{b:02X}")
    return out


BRUSHES = {
    "solid": [f"brush solid {BRUSH}", "bkmode opaque", f"bkcolor {BRUSH}"],
    "hatch": [f"brush hatch bdiagonal {BRUSH}", "bkmode transparent", f"bkcolor {INVERSE}"],
    "clear": ["brush null", "bkmode transparent", "bkcolor 000000"],
}

# name: (card width, card height, brush, first corner, point drawn back at), all MERGECOPY.
SCENES = {
    "merge-solid-200": (200, 200, "solid", (1000, 1000), (0, 0)),
    "merge-hatch-200": (200, 200, "hatch", (1000, 1000), (0, 0)),
    "merge-solid-1200": (1200, 1100, "solid", (1000, 1000), (0, 0)),
    "merge-hatch-1200": (1200, 1100, "hatch", (1000, 1000), (0, 0)),
    "trcut-solid-1200": (1200, 1100, "solid", (300, 300), (300, 300)),
    "trcut-hatch-1200": (1200, 1100, "hatch", (300, 300), (300, 300)),
    "trcut-clear-1200": (1200, 1100, "clear", (300, 300), (300, 300)),
}


def scene(name, w, h, brush, corner, at):
    lines = card_commands(w, h)
    lines.append(f"save {name}-card.bmp")
    lines += BRUSHES[brush]
    l, t = corner
    lines.append(f"bitblt {l} {t} {w - l} {h - t} {l} {t} mergecopy")
    lines.append(f"bitblt_from {name}-card.bmp {at[0]} {at[1]} mergecopy")
    return "\n".join(lines) + "\n"


def fnv_rgb(path):
    data = open(path, "rb").read()
    offset = int.from_bytes(data[10:14], "little")
    w = int.from_bytes(data[18:22], "little", signed=True)
    h = int.from_bytes(data[22:26], "little", signed=True)
    bpp = int.from_bytes(data[28:30], "little")
    assert bpp == 24 and h > 0
    stride = (w * 3 + 3) & ~3
    value = 0xCBF29CE484222325
    for y in range(h):
        row = data[offset + (h - 1 - y) * stride:]
        for x in range(w):
            b, g, r = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            for byte in (r, g, b):
                value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


def main():
    oracle = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__),
                                                             "hashes.txt")
    with tempfile.TemporaryDirectory() as folder:
        for name, args in SCENES.items():
            open(os.path.join(folder, name + ".gdi"), "w").write(scene(name, *args))
        subprocess.run([oracle, "--batch", folder], check=True)
        with open(out, "w") as f:
            f.write("# scene, FNV-1a 64 of its pixels (make_goldens.py)\n")
            for name in SCENES:
                f.write(f"{name} {fnv_rgb(os.path.join(folder, name + '.bmp')):016x}\n")


if __name__ == "__main__":
    main()
