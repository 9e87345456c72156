#!/usr/bin/env python3
"""Writes the small hand-made metafiles of the player's golden scenes and their oracle scripts.

Each NAME.wmf gets NAME.gdi, which plays it with the GDI oracle's `playwmf` into the rectangle
the test uses; `gdi-oracle --batch .` then renders NAME.bmp, the golden the test compares with.
"""
import struct

def rec(func, *params):
    # size in 16-bit words (DWORD), function (WORD), parameters as 16-bit words
    return struct.pack('<IH', 3 + len(params), func) + b''.join(
        struct.pack('<h' if p < 0 else '<H', p) for p in params)

def colorref(r, g, b):
    v = r | (g << 8) | (b << 16)
    return (v & 0xFFFF, v >> 16)

def wmf(records, bbox=None, inch=1000, objects=8):
    records = list(records) + [rec(0x0000)]
    body = b''.join(records)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, objects,
                         max(len(r) // 2 for r in records), 0)
    if bbox is None:
        return header + body
    ph = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, *bbox, inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', ph):
        checksum ^= w
    return ph + struct.pack('<H', checksum) + header + body

def pen(style, width, rgb): return rec(0x02FA, style, width, 0, *colorref(*rgb))
def brush(style, rgb, hatch=0): return rec(0x02FC, style, *colorref(*rgb), hatch)
def select(i): return rec(0x012D, i)
def delete(i): return rec(0x01F0, i)
def window(x, y, w, h): return [rec(0x020B, y, x), rec(0x020C, h, w)]
def rectangle(l, t, r, b): return rec(0x041B, b, r, t, l)
def ellipse(l, t, r, b): return rec(0x0418, b, r, t, l)
def polygon(*pts): return rec(0x0324, len(pts), *[c for p in pts for c in p])
def moveto(x, y): return rec(0x0214, y, x)
def lineto(x, y): return rec(0x0213, y, x)
def setpixel(x, y, rgb): return rec(0x041F, *colorref(*rgb), y, x)

scenes = {}

# A framed rectangle with a 20-unit pen (2 pixels at the picture's scale), a null-pen polygon
# and a width-0 line: geometric pen widths scale, cosmetic ones do not.
scenes['scaled-pens'] = (wmf(window(0, 0, 1000, 500) + [
    pen(0, 20, (0, 0, 255)), select(0), brush(0, (255, 160, 160)), select(1),
    rectangle(100, 100, 900, 400),
    delete(0), pen(5, 0, (0, 0, 0)), select(0), brush(0, (0, 128, 0)), select(2),
    polygon((200, 150), (500, 150), (350, 350)),
    delete(0), pen(0, 0, (0, 0, 0)), select(0),
    moveto(0, 0), lineto(1000, 500),
], (0, 0, 1000, 500), 1000), (0, 0, 96, 48), (96, 48))

# Window origin and extent changed by the offset and scale records, and a window that does
# not start at the box's corner: the records decide the mapping, not the box.
scenes['window-records'] = (wmf(window(-500, -250, 1000, 500) + [
    pen(0, 0, (0, 0, 0)), select(0), brush(0, (255, 0, 0)), select(1),
    rectangle(-400, -200, -100, 0),
    rec(0x020F, 100, 200),            # OFFSETWINDOWORG y, x: the origin moves to (-300, -150)
    rectangle(-400, -200, -100, 0),
    rec(0x0410, 1, 2, 1, 2),          # SCALEWINDOWEXT: both extents times 2
    brush(0, (0, 0, 255)), select(2),
    rectangle(-400, -200, 0, 0),
], (0, 0, 1000, 500), 1000), (0, 0, 120, 60), (120, 60))

# SaveDC/RestoreDC around a clip and a pen, clip rectangles in logical units.
scenes['save-restore-clip'] = (wmf(window(0, 0, 200, 100) + [
    pen(0, 0, (0, 0, 0)), select(0), brush(0, (255, 255, 0)), select(1),
    rec(0x001E),                       # SAVEDC
    rec(0x0416, 80, 150, 20, 50),      # INTERSECTCLIPRECT bottom, right, top, left
    rec(0x0415, 60, 110, 40, 90),      # EXCLUDECLIPRECT
    delete(0), pen(0, 0, (255, 0, 0)), select(0),
    rectangle(0, 0, 200, 100),
    rec(0x0127, -1),                   # RESTOREDC -1: the black pen and no clip again
    ellipse(10, 10, 60, 90),
], (0, 0, 200, 100), 96), (0, 0, 200, 100), (200, 100))

# A picture scaled by a fraction that is not a whole pixel (133 pixels for 841 units): the
# rounding of each mapped vertex.
pts = [setpixel(x, 10 + (x % 7) * 5, (0, 0, 0)) for x in range(0, 842, 21)]
scenes['fractional-scale'] = (wmf(window(0, 0, 841, 673) + pts + [
    pen(0, 0, (0, 0, 0)), select(0), brush(0, (0, 160, 0)), select(1),
    polygon((30, 200), (400, 260), (811, 640), (120, 600)),
], (0, 0, 841, 673), 606), (0, 0, 133, 107), (133, 107))

if __name__ == '__main__':
    for name, (data, rect, surface) in scenes.items():
        with open(name + '.wmf', 'wb') as f:
            f.write(data)
        with open(name + '.gdi', 'w') as f:
            f.write('# golden of the metafile player: %s.wmf through playwmf\n' % name)
            f.write('surface %d %d 24\n' % surface)
            f.write('playwmf %s.wmf %d %d %d %d\n' % ((name,) + rect))
