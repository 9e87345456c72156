#!/usr/bin/env python3
"""Inside-frame pens drawn directly and played back, side by side in the GDI oracle.

The same four figures (a rectangle, an ellipse, a round rectangle and a round rectangle without
corners) with the same pen are rendered four ways: drawn directly on the oracle's surface; as a
placeable metafile through `playwmf` at exactly one unit a pixel (a 6775 x 5075 box at 2540
units an inch is 256 x 192 pixels of the oracle's screen without remainder); through
`playwmf_native` at one unit a pixel (the classic playback, the window mapped onto the same
rectangle); and, with --wmf-compare, through our player. For each route and figure it prints
the bounds of the pen's pixels and how many pixels differ from direct drawing. Pens: inside
frame 3 and 5 pixels wide, and solid pens of the same widths for comparison.

What it shows (Wine 8.0): drawn directly, and in the classic playback, an inside-frame pen keeps
every figure inside its box. Through `playwmf` the ellipse and the round rectangle keep their
frame inside too (inside the box less its last unit, as every figure there), but the rectangle
and the round rectangle without corners are stroked centred on the box exactly as a solid pen
of the same width strokes them. Only those two figures lose the frame, and only on this route;
the player keeps it inside, as drawing does.

Needs Wine (through the oracle); run it by hand, never in CI.

  tools/gdi-compare/inside_frame_playback.py [--wmf-compare build/release/tools/wmf-compare/wmf-compare]
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from compare import ORACLE, read_bmp  # noqa: E402

W, H = 256, 192
PEN = b'\xa0\x00\x00'  # 0000A0 as read_bmp gives it (blue, green, red)
FIGURES = [('rectangle', (20, 20, 80, 70), None), ('ellipse', (100, 20, 160, 70), None),
           ('roundrect', (20, 100, 80, 150), (20, 20)), ('roundrect', (100, 100, 160, 150), (0, 0))]
PENS = [('insideframe', 6, 3), ('insideframe', 6, 5), ('solid', 0, 3), ('solid', 0, 5)]


def rec(function, *params):
    return struct.pack('<IH', 3 + len(params), function) + b''.join(
        struct.pack('<h', p) for p in params)


def metafile(style, width, box, inch):
    body = [rec(0x020B, 0, 0), rec(0x020C, H, W),  # window 0, 0 and 256 x 192 units
            rec(0x02FA, style, width, 0, 0, 0xA0), rec(0x012D, 0),  # pen 0000A0
            rec(0x02FC, 0, -14081, 0, 0), rec(0x012D, 1)]  # brush FFC800
    for name, (l, t, r, b), corners in FIGURES:
        if name == 'rectangle':
            body.append(rec(0x041B, b, r, t, l))
        elif name == 'ellipse':
            body.append(rec(0x0418, b, r, t, l))
        else:
            body.append(rec(0x061C, corners[1], corners[0], b, r, t, l))
    body.append(rec(0))
    data = b''.join(body)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(data) // 2, 2,
                         max(len(r) for r in body) // 2, 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, *box, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', placeable):
        checksum ^= word
    return placeable + struct.pack('<H', checksum) + header + data


def pen_bounds(img, box):
    l, t, r, b = box
    xs, ys = [], []
    for y in range(max(0, t - 8), min(H, b + 8)):
        for x in range(max(0, l - 8), min(W, r + 8)):
            if img[y][x] == PEN:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def differing(a, b, box):
    l, t, r, b_ = box
    return sum(1 for y in range(max(0, t - 8), min(H, b_ + 8))
               for x in range(max(0, l - 8), min(W, r + 8)) if a[y][x] != b[y][x])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--wmf-compare', help='path of wmf-compare, to add our player')
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix='inside-frame-')
    for pen_name, style, width in PENS:
        names = {}
        direct = 'surface %d %d 24\npen %s %d 0000A0\nbrush solid FFC800\n' % (W, H, pen_name, width)
        for name, box, corners in FIGURES:
            direct += '%s %s%s\n' % (name, ' '.join(map(str, box)),
                                     ' %d %d' % corners if corners else '')
        open(os.path.join(work, 'direct.gdi'), 'w').write(direct)
        with open(os.path.join(work, 'exact.wmf'), 'wb') as f:
            f.write(metafile(style, width, (0, 0, 6775, 5075), 2540))
        with open(os.path.join(work, 'native.wmf'), 'wb') as f:
            f.write(metafile(style, width, (0, 0, W, H), 96))
        open(os.path.join(work, 'playwmf.gdi'), 'w').write(
            'surface %d %d 24\nplaywmf exact.wmf 0 0 %d %d\n' % (W, H, W, H))
        open(os.path.join(work, 'native.gdi'), 'w').write(
            'surface %d %d 24\nplaywmf_native native.wmf 0 0 %d %d\n' % (W, H, W, H))
        for route in ('direct', 'playwmf', 'native'):
            out = os.path.join(work, route + '.bmp')
            subprocess.run([ORACLE, os.path.join(work, route + '.gdi'), out], check=True)
            names[route] = out
        if args.wmf_compare:
            out = os.path.join(work, 'ours.bmp')
            subprocess.run([args.wmf_compare, 'render', os.path.join(work, 'exact.wmf'), out,
                            str(W), str(H)], check=True)
            names['ours'] = out
        images = {route: read_bmp(path) for route, path in names.items()}
        print('pen %s %d' % (pen_name, width))
        for route, img in images.items():
            cells = []
            for name, box, corners in FIGURES:
                label = name if not corners or corners[0] else 'roundrect 0 0'
                cells.append('%s %s (%d off direct)' % (label, pen_bounds(img, box),
                                                        differing(images['direct'], img, box)))
            print('  %-8s %s' % (route, '; '.join(cells)))


if __name__ == '__main__':
    main()
