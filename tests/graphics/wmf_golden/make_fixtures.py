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

def region(rects_by_scan):
    """A region record from scans [(top, bottom, [(left, right), ...]), ...]."""
    scans = b''
    for top, bottom, spans in rects_by_scan:
        xs = [c for span in spans for c in span]
        scans += struct.pack('<3H', len(xs), top, bottom) + struct.pack('<%dH' % len(xs), *xs)
        scans += struct.pack('<H', len(xs))
    left = min(l for _, _, sp in rects_by_scan for l, _ in sp)
    right = max(r for _, _, sp in rects_by_scan for _, r in sp)
    top, bottom = rects_by_scan[0][0], rects_by_scan[-1][1]
    body = struct.pack('<HHIHHH4h', 0, 6, 0, 22 + len(scans), len(rects_by_scan), 4,
                       left, top, right, bottom) + scans
    words = struct.unpack('<%dH' % (len(body) // 2), body)
    return rec(0x06FF, *words)

def dib24(w, h, pixel):
    """A packed bottom-up 24-bit DIB; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (w * 3 + 3) & ~3
    rows = b''
    for y in range(h - 1, -1, -1):
        row = b''.join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(w)))
        rows += row + b'\0' * (stride - len(row))
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 0, 0, 0, 0) + rows

def dib1(rows8, colours):
    """A packed bottom-up 8 x 8 1-bit DIB with a two-colour table."""
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
    bits = b''.join(bytes((v, 0, 0, 0)) for v in reversed(rows8))
    return struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 1, 0, len(bits), 0, 0, 2, 0) + table + bits

def words(data):
    if len(data) % 2:
        data += b'\0'
    return struct.unpack('<%dH' % (len(data) // 2), data)

# Regions: a two-rectangle region filled, framed, painted, inverted and used as clip, then the
# clip moved; DIB pattern brush and raster-op fills.
checker = dib1([0xAA, 0x55] * 4, [(255, 0, 0), (255, 255, 255)])
scenes['regions-and-patterns'] = (wmf(window(0, 0, 200, 120) + [
    pen(0, 0, (0, 0, 0)), select(0), brush(0, (0, 0, 255)), select(1),
    region([(10, 40, [(10, 60)]), (40, 70, [(10, 30), (40, 60)])]),     # slot 2
    brush(0, (0, 160, 0)),                                              # slot 3
    rec(0x0228, 2, 3),                  # FILLREGION region, brush
    rec(0x0429, 2, 1, 3, 2),            # FRAMEREGION region, brush, height, width
    rec(0x012A, 2),                     # INVERTREGION
    rec(0x0142, 5, 0, *words(checker)), # DIBCREATEPATTERNBRUSH: slot 4
    select(4),
    rectangle(80, 10, 190, 60),
    rec(0x012C, 2),                     # SELECTCLIPREGION
    rec(0x0220, 40, 70),                # OFFSETCLIPRGN y, x
    rec(0x061D, 0x0062, 0x00FF, 50, 120, 20, 70),  # PATBLT WHITENESS h, w, y, x
    rec(0x012B, 2),                     # PAINTREGION (clipped to the moved region)
], (0, 0, 200, 120), 96), (0, 0, 200, 120), (200, 120))

# Block transfers from DIBs: stretched, plain and through StretchDIBits, with raster ops.
gradient = dib24(6, 4, lambda x, y: (x * 40, y * 60, 200))
scenes['dib-transfers'] = (wmf(window(0, 0, 160, 100) + [
    brush(0, (255, 255, 0)), select(0),
    rec(0x0B41, 0x0020, 0x00CC, 4, 6, 0, 0, 40, 60, 5, 5, *words(gradient)),  # DIBSTRETCHBLT
    rec(0x0940, 0x0020, 0x00CC, 1, 2, 3, 4, 5, 80, *words(gradient)),        # DIBBITBLT
    rec(0x0F43, 0x0020, 0x00CC, 0, 2, 3, 1, 2, 30, 30, 60, 100,
        *words(gradient)),                                                  # STRETCHDIB
    rec(0x0940, 0x0009, 0x0055, 0, 0, 0, 20, 30, 10, 90),  # DIBBITBLT without a DIB: DSTINVERT
], (0, 0, 160, 100), 96), (0, 0, 160, 100), (160, 100))

# A plain metafile has no box: what it draws, its figures' bounds, is stretched onto the
# rectangle, whatever its window says.
scenes['plain-fit-to-content'] = (wmf(window(0, 0, 100, 80) + [
    pen(0, 0, (0, 0, 0)), select(0), brush(2, (0, 0, 255), 4), select(1),
    rectangle(20, 10, 60, 40),
    setpixel(70, 50, (255, 0, 0)),
    moveto(20, 45), lineto(50, 45),
]), (0, 0, 120, 90), (120, 90))

# ExtTextOut with ETO_OPAQUE and no characters: only the background box, in the background
# colour, which needs no font. Then an empty TextOut, which draws nothing.
scenes['opaque-text-box'] = (wmf(window(0, 0, 100, 50) + [
    rec(0x0201, *colorref(255, 255, 0)),          # SETBKCOLOR
    rec(0x0A32, 20, 10, 0, 2, 10, 5, 60, 30),     # EXTTEXTOUT y, x, count, options, box
    rec(0x0201, *colorref(0, 128, 255)),
    rec(0x0A32, 40, 50, 0, 2, 70, 35, 95, 48),
    rec(0x0521, 0, 5, 5),                          # TEXTOUT count, y, x
], (0, 0, 100, 50), 96), (0, 0, 100, 50), (100, 50))

def arc(function, l, t, r, b, xs, ys, xe, ye): return rec(function, ye, xe, ys, xs, b, r, t, l)
ARC, PIE, CHORD = 0x0817, 0x081A, 0x0830

# Arcs, pies and chords stretched by 1.5: first through a mirrored window with a 3-unit pen,
# whose device width (4 or 5 pixels) depends on where the logical origin lands, then through
# the plain window with a cosmetic pen. Radial points inside, outside and on the box.
figures = [
    (ARC, 10, 10, 70, 50, 60, 10, 10, 45),
    (PIE, 80, 10, 130, 60, 130, 20, 90, 60),
    (CHORD, 140, 10, 195, 55, 150, 5, 190, 50),
    (PIE, 10, 55, 61, 96, 0, 0, 60, 100),
    (CHORD, 70, 60, 133, 97, 70, 97, 140, 61),
    (PIE, 140, 60, 190, 98, 165, 60, 165, 98),
]
scenes['scaled-arcs'] = (wmf(window(200, 100, -200, -100) + [
    pen(0, 3, (0, 0, 160)), select(0), brush(0, (255, 200, 0)), select(1),
] + [arc(*f) for f in figures] + window(0, 0, 200, 100) + [
    delete(0), pen(0, 0, (0, 0, 0)), select(0), brush(0, (160, 220, 255)), select(2),
] + [arc(*f) for f in figures[::2]], (0, 0, 200, 100), 96), (0, 0, 300, 150), (300, 150))

def roundrect(l, t, r, b, w, h): return rec(0x061C, h, w, b, r, t, l)

# Dashed and dotted rectangles after lines with the same pen, in a transparent background so
# that the hatch brush shows in the gaps: played back, an outline starts at the corner the
# picture's top-left corner maps to and runs along its row, and the brush covers the outline's
# top row and left column. At one unit a pixel, at three pixels a unit, and with the window
# turned upside down.
scenes['styled-rectangles'] = (wmf(window(0, 0, 120, 60) + [
    rec(0x0102, 1), pen(1, 0, (0, 0, 160)), select(0), brush(2, (0, 160, 0), 5), select(1),
    moveto(4, 4), lineto(90, 4), lineto(90, 12),
    rectangle(6, 16, 70, 40), roundrect(74, 16, 114, 40, 12, 10),
    delete(0), pen(3, 0, (160, 0, 0)), select(0),
    rectangle(40, 44, 10, 56)] +
    window(0, 0, 40, 20) + [rectangle(2, 2, 30, 14), rectangle(33, 3, 38, 17)] +
    [rec(0x020B, 20, 0), rec(0x020C, -20, 40), rectangle(5, 6, 35, 12)],
    (0, 0, 120, 60), 96), (0, 0, 120, 60), (120, 60))

# Arcs, pies and chords on boxes one and two units high or wide, played at one unit a pixel,
# with a cosmetic pen and then a 3-unit one: the boxes stay at most two pixels across, where a
# figure keeps only the pixels of the middle rows, ordered by the quarters the radials point
# into.
thin = [
    (ARC, 4, 4, 6, 26, 40, 0, 40, 30), (ARC, 10, 4, 11, 25, 0, 0, 20, 40),
    (PIE, 16, 4, 18, 25, 0, 40, 30, 0), (CHORD, 22, 4, 24, 26, 30, 0, 0, 0),
    (ARC, 30, 4, 70, 5, 70, 0, 0, 20), (ARC, 30, 8, 69, 10, 0, 9, 70, 9),
    (PIE, 30, 14, 70, 16, 40, 0, 80, 40), (CHORD, 30, 20, 71, 21, 50, 40, 30, 0),
    (ARC, 76, 4, 116, 6, 130, 0, 130, 10), (PIE, 76, 10, 115, 11, 96, 0, 96, 30),
    (CHORD, 76, 14, 116, 16, 80, 40, 120, 0), (ARC, 120, 4, 121, 30, 121, 17, 121, 17),
]
scenes['thin-arcs'] = (wmf(window(0, 0, 160, 70) + [
    pen(0, 0, (0, 0, 160)), select(0), brush(0, (255, 200, 0)), select(1),
] + [arc(*f) for f in thin] + [
    delete(0), pen(0, 3, (160, 0, 0)), select(0),
] + [arc(f[0], f[1], f[2] + 30, f[3], f[4] + 30, f[5], f[6] + 30, f[7], f[8] + 30)
     for f in thin[::3]], (0, 0, 160, 70), 96), (0, 0, 160, 70), (160, 70))

# Round rectangles at three pixels a unit (a 100 x 60 window on a box of 300 x 180 pixels) with
# a one-unit pen (three pixels): corners that come out two pixels or less leave the picture's
# rectangle, through the box's last column and row as the rectangle beside them, while corners
# of three pixels or more stay round. Then the same with a dashed cosmetic pen over a hatch
# brush, and through a mirrored window.
scenes['zero-corner-roundrects'] = (wmf(window(0, 0, 100, 60) + [
    pen(0, 1, (0, 0, 160)), select(0), brush(0, (255, 200, 0)), select(1),
    rectangle(4, 4, 20, 18), roundrect(24, 4, 40, 18, 0, 0), roundrect(44, 4, 60, 18, 0, 6),
    roundrect(64, 4, 80, 18, 6, 0), roundrect(84, 4, 97, 18, -1, -1),
    roundrect(4, 22, 20, 36, 1, 1), roundrect(24, 22, 40, 36, 6, 4),
    delete(0), pen(2, 0, (160, 0, 0)), select(0), rec(0x0102, 1), brush(2, (0, 160, 0), 5), select(2),
    rectangle(44, 22, 60, 36), roundrect(64, 22, 80, 36, 0, 0)] +
    [rec(0x020B, 60, 100), rec(0x020C, -60, -100),
     delete(0), pen(0, 1, (0, 0, 160)), select(0),
     roundrect(90, 20, 70, 5, 0, 0), rectangle(60, 20, 40, 5), roundrect(30, 20, 10, 5, 4, 4)],
    (0, 0, 300, 180), 96), (0, 0, 300, 180), (300, 180))

# A window whose origin lies far from 0, at one unit a pixel of a 96-dpi box: an ellipse's own
# size is mapped as the span from the logical origin, so there it can come out a pixel short of
# its box and the figure is two halves joined by a one-pixel run. Rectangles, lines and a wide
# pen beside them. Last an ellipse whose span ends exactly on a half pixel (508 units at 1015
# pixels for 1016 units): the offset's single-precision rounding takes it below the half.
def far(x, y): return (x - 1000, y - 500)
scenes['far-window-origin'] = (wmf(window(-1000, -500, 260, 120) + [
    pen(0, 0, (0, 0, 160)), select(0), brush(0, (255, 200, 0)), select(1),
    rectangle(*far(10, 10), *far(60, 50)), ellipse(*far(70, 10), *far(130, 55)),
    moveto(*far(140, 10)), lineto(*far(190, 40)), moveto(*far(10, 60)), lineto(*far(100, 110)),
    ellipse(*far(110, 60), *far(151, 113)), roundrect(*far(155, 60), *far(195, 110), 15, 15),
    delete(0), pen(0, 3, (160, 0, 0)), select(0),
    ellipse(*far(20, 70), *far(64, 115)), moveto(*far(140, 50)), lineto(*far(196, 56)),
    delete(0), pen(0, 0, (0, 0, 160)), select(0), rec(0x020B, -464, -1000),
    ellipse(-1000 + 205, -464 + 10, -1000 + 255, -464 + 55)],
    (0, 0, 260, 120), 96), (0, 0, 260, 120), (260, 120))

# Rectangles and round rectangles without corners drawn with inside-frame pens at exactly one
# unit a pixel (a 6775 x 5075 box at 2540 units an inch is 256 x 192 pixels of the reference
# screen without remainder). The golden is the oracle drawing the same figures directly, which
# keeps the frame inside the box; the oracle's own playback strokes these pens centred on
# rectangles alone (tools/gdi-compare/inside_frame_playback.py), and the player keeps the frame
# inside as drawing does.
inside_frame = [(6, 3, [(10, 10, 70, 60), (90, 12, 160, 80)]),
                (6, 5, [(180, 10, 246, 70), (12, 100, 80, 180)]),
                (0, 3, [(100, 100, 150, 140)]), (6, 1, [(170, 110, 240, 170)])]
records, direct = window(0, 0, 256, 192) + [brush(0, (255, 200, 0)), select(0)], ''
direct += 'brush solid FFC800\n'
for i, (style, width, boxes) in enumerate(inside_frame):
    if i:
        records.append(delete(1))
    records += [pen(style, width, (0, 0, 160)), select(1)]
    direct += 'pen %s %d 0000A0\n' % ('insideframe' if style == 6 else 'solid', width)
    for j, box in enumerate(boxes):
        records.append(roundrect(*box, 0, 0) if j % 2 else rectangle(*box))
        direct += 'rectangle %d %d %d %d\n' % box
scenes['inside-frame-rectangles'] = (wmf(records, (0, 0, 6775, 5075), 2540), (0, 0, 256, 192),
                                     (256, 192), direct)

if __name__ == '__main__':
    for name, (data, rect, surface, *direct) in scenes.items():
        with open(name + '.wmf', 'wb') as f:
            f.write(data)
        with open(name + '.gdi', 'w') as f:
            if direct:
                f.write('# golden of the metafile player: what %s.wmf draws, drawn directly\n' % name)
                f.write('surface %d %d 24\n' % surface)
                f.write(direct[0])
                continue
            f.write('# golden of the metafile player: %s.wmf through playwmf\n' % name)
            f.write('surface %d %d 24\n' % surface)
            f.write('playwmf %s.wmf %d %d %d %d\n' % ((name,) + rect))
