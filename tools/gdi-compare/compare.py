#!/usr/bin/env python3
"""Randomised differential comparison of the raster core with the GDI oracle.

Generates N random scripts per kind of primitive, renders each with the oracle (one --batch run)
and with gdi-replay, and prints per kind the share of bit-exact results (red, green and blue) and
the worst differences. Script number i of a kind is generated from the seed (kind, i), so
`--kind K --only I` replays one case; `--keep DIR` keeps the scripts and both pictures.

Needs Wine (through the oracle); run it by hand, never in CI.

  tools/gdi-compare/compare.py --replay build/me/tools/gdi-replay/gdi-replay -n 100
"""
import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ORACLE = os.environ.get('GDI_ORACLE', '/work/shared/tools/gdi-oracle/gdi-oracle')

W, H = 96, 80
STYLES = ['solid', 'dash', 'dot', 'dashdot', 'dashdotdot', 'null', 'insideframe']
HATCHES = ['horizontal', 'vertical', 'fdiagonal', 'bdiagonal', 'cross', 'diagcross']
ROP2 = ['copypen', 'notxorpen', 'xorpen', 'not', 'maskpen', 'mergepen', 'notcopypen', 'black',
        'white', 'nop', 'masknotpen', 'mergenotpen']
ROP3 = ['srccopy', 'srcpaint', 'srcand', 'srcinvert', 'srcerase', 'notsrccopy', 'notsrcerase',
        'mergecopy', 'mergepaint', 'patcopy', 'patpaint', 'patinvert', 'dstinvert', 'blackness',
        'whiteness']


def colour(r):
    return r.choice(['000000', 'FFFFFF', 'FF0000', '00FF00', '0000FF', '808080']) \
        if r.random() < 0.5 else '%06X' % r.randrange(1 << 24)


def coord(r, lo=-20, hi=None):
    hi = W + 20 if hi is None else hi
    return r.randint(lo, hi)


def point(r):
    return '%d %d' % (r.randint(-15, W + 15), r.randint(-15, H + 15))


def background(r):
    lines = ['surface %d %d 24' % (W, H)]
    if r.random() < 0.5:
        lines.append('clear ' + colour(r))
    lines.append('bkcolor ' + colour(r))
    lines.append('bkmode ' + r.choice(['opaque', 'transparent']))
    if r.random() < 0.3:
        lines.append('rop2 ' + r.choice(ROP2))
    if r.random() < 0.15:
        lines.append('cliprect %d %d %d %d' % (coord(r), coord(r), coord(r), coord(r)))
    return lines


def pen(r, widths, styles=STYLES):
    return 'pen %s %d %s' % (r.choice(styles), r.choice(widths), colour(r))


def brush(r):
    k = r.random()
    if k < 0.5:
        return 'brush solid ' + colour(r)
    if k < 0.65:
        return 'brush null'
    if k < 0.9:
        return 'brush hatch %s %s' % (r.choice(HATCHES), colour(r))
    return 'brush mono8 %016X' % r.randrange(1 << 64)


def box(r):
    return '%d %d %d %d' % (coord(r), coord(r), coord(r), coord(r))


def kind_line(r):
    s = background(r) + [pen(r, [0, 1], ['solid'])]
    for _ in range(r.randint(1, 6)):
        s += ['moveto ' + point(r), 'lineto ' + point(r)]
    return s


def kind_styled_line(r):
    s = background(r) + [pen(r, [0, 1])]
    for _ in range(r.randint(1, 3)):
        if r.random() < 0.5:
            s.append('moveto ' + point(r))
            s += ['lineto ' + point(r) for _ in range(r.randint(1, 4))]
        else:
            n = r.randint(2, 6)
            s.append('polyline %d %s' % (n, ' '.join(point(r) for _ in range(n))))
    return s


def kind_wide_line(r):
    s = background(r) + [pen(r, list(range(2, 12)) + [15, 20])]
    for _ in range(r.randint(1, 3)):
        if r.random() < 0.6:
            s += ['moveto ' + point(r), 'lineto ' + point(r)]
        else:
            n = r.randint(2, 5)
            s.append('polyline %d %s' % (n, ' '.join(point(r) for _ in range(n))))
    return s


def kind_rectangle(r):
    s = background(r)
    for _ in range(r.randint(1, 4)):
        s += [pen(r, [0, 1, 1, 1, 2, 3, 4, 5, 8]), brush(r), 'rectangle ' + box(r)]
    return s


def kind_polygon(r):
    s = background(r) + ['polyfillmode ' + r.choice(['alternate', 'winding'])]
    for _ in range(r.randint(1, 2)):
        n = r.randint(3, 8)
        s += [pen(r, [0, 1, 1, 1, 2, 3, 5]), brush(r),
              'polygon %d %s' % (n, ' '.join(point(r) for _ in range(n)))]
    return s


def kind_ellipse(r):
    s = background(r)
    for _ in range(r.randint(1, 3)):
        s += [pen(r, [0, 1, 1, 2, 3, 5]), brush(r), 'ellipse ' + box(r)]
    return s


def kind_roundrect(r):
    s = background(r)
    for _ in range(r.randint(1, 3)):
        s += [pen(r, [0, 1, 1, 2, 3, 5]), brush(r),
              'roundrect %s %d %d' % (box(r), r.randint(-40, 40), r.randint(-40, 40))]
    return s


def kind_arc(r):
    s = background(r) + ['arcdirection ' + r.choice(['ccw', 'cw'])]
    for _ in range(r.randint(1, 3)):
        s += [pen(r, [0, 1, 1, 2, 3]), brush(r),
              '%s %s %s %s' % (r.choice(['arc', 'pie', 'chord']), box(r), point(r), point(r))]
    return s


def kind_blit(r):
    s = background(r) + [brush(r)]
    for _ in range(r.randint(2, 5)):
        s.append('rectangle ' + box(r))
    for _ in range(r.randint(1, 3)):
        k = r.random()
        if k < 0.4:
            s.append('patblt %d %d %d %d %s' % (coord(r), coord(r), r.randint(-60, 60),
                                                r.randint(-60, 60),
                                                r.choice(['patcopy', 'patinvert', 'dstinvert',
                                                          'blackness', 'whiteness'])))
        elif k < 0.7:
            s.append('bitblt %d %d %d %d %d %d %s' % (coord(r), coord(r), r.randint(0, 60),
                                                      r.randint(0, 60), coord(r), coord(r),
                                                      r.choice(ROP3)))
        else:
            s.append('stretchblt %d %d %d %d %d %d %d %d %s' % (
                coord(r), coord(r), r.randint(-60, 60), r.randint(-60, 60), coord(r), coord(r),
                r.randint(-40, 40), r.randint(-40, 40), r.choice(ROP3)))
    return s


def kind_mirrored_blit(r):
    # StretchBlt and BitBlt-sized copies whose extents differ in sign on at least one axis, with
    # the source rectangle often reaching past the surface's edges.
    s = background(r) + [brush(r)]
    for _ in range(r.randint(2, 5)):
        s.append('rectangle ' + box(r))
    for _ in range(r.randint(1, 3)):
        dw, dh = r.randint(-60, 60), r.randint(-60, 60)
        sw = r.choice([-1, 1]) * (abs(dw) if r.random() < 0.4 else r.randint(1, 50))
        sh = r.choice([-1, 1]) * (abs(dh) if r.random() < 0.4 else r.randint(1, 50))
        if (dw < 0) == (sw < 0) and (dh < 0) == (sh < 0):
            sw = -sw
        s.append('stretchblt %d %d %d %d %d %d %d %d %s' % (
            coord(r), coord(r), dw, dh, r.randint(-40, W + 40), r.randint(-40, H + 40), sw, sh,
            r.choice(ROP3 if r.random() < 0.5 else ['srccopy'])))
    return s


def kind_hatch(r):
    s = background(r)
    for _ in range(r.randint(1, 3)):
        s += ['brushorg %d %d' % (r.randint(-9, 9), r.randint(-9, 9)),
              'brush hatch %s %s' % (r.choice(HATCHES), colour(r)),
              r.choice(['pen null 1 000000', pen(r, [1])]),
              'rectangle ' + box(r)]
        if r.random() < 0.5:
            s.append('fillrect ' + box(r))
    return s


# The far-coordinates kind reaches +-2^FAR_BITS. GDI computes device coordinates in 28.4 fixed
# point, so beyond 2^27 the oracle shows overflow artefacts where the raster core draws the exact
# geometry; GDI_COMPARE_FAR_BITS=31 shows them.
FAR_BITS = int(os.environ.get('GDI_COMPARE_FAR_BITS', '27'))


def far(r):
    k = r.random()
    if k < 0.3:
        return r.randint(-2 ** FAR_BITS, 2 ** FAR_BITS - 1)
    if k < 0.6:
        return r.randint(-100000, 100000)
    return r.randint(-20, W + 20)


def kind_far(r):
    s = background(r)
    for _ in range(r.randint(1, 3)):
        s.append(pen(r, [0, 1, 1, 3, 6]))
        s.append(brush(r))
        k = r.random()
        if k < 0.4:
            s += ['moveto %d %d' % (far(r), far(r)), 'lineto %d %d' % (far(r), far(r))]
        elif k < 0.7:
            s.append('rectangle %d %d %d %d' % (far(r), far(r), far(r), far(r)))
        else:
            n = r.randint(3, 5)
            s.append('polygon %d %s' % (n, ' '.join('%d %d' % (far(r), far(r)) for _ in range(n))))
    return s


KINDS = {
    'line': kind_line, 'styled-line': kind_styled_line, 'wide-line': kind_wide_line,
    'rectangle': kind_rectangle, 'polygon': kind_polygon, 'ellipse': kind_ellipse,
    'roundrect': kind_roundrect, 'arc-pie-chord': kind_arc, 'blits': kind_blit,
    'mirrored-blits': kind_mirrored_blit,
    'hatch-fills': kind_hatch, 'far-coordinates': kind_far,
}


def read_bmp(path):
    b = open(path, 'rb').read()
    off = struct.unpack_from('<I', b, 10)[0]
    w, h = struct.unpack_from('<ii', b, 18)
    bpp = struct.unpack_from('<H', b, 28)[0] // 8
    stride = (w * bpp + 3) // 4 * 4
    rows = []
    for y in range(abs(h)):
        base = off + (h - 1 - y if h > 0 else y) * stride
        rows.append([b[base + x * bpp:base + x * bpp + 3] for x in range(w)])
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--replay', required=True, help='path of gdi-replay')
    ap.add_argument('-n', type=int, default=50, help='scripts per kind')
    ap.add_argument('--kind', action='append', help='only these kinds (repeatable)')
    ap.add_argument('--only', type=int, help='only this case number')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--keep', help='keep scripts and pictures in this folder')
    args = ap.parse_args()
    kinds = args.kind or list(KINDS)
    work = args.keep or tempfile.mkdtemp(prefix='gdi-compare-')
    os.makedirs(work, exist_ok=True)
    cases = []
    for kind in kinds:
        numbers = [args.only] if args.only is not None else range(args.n)
        for i in numbers:
            r = random.Random('%d/%s/%d' % (args.seed, kind, i))
            name = '%s-%04d' % (kind, i)
            with open(os.path.join(work, name + '.gdi'), 'w') as f:
                f.write('\n'.join(KINDS[kind](r)) + '\n')
            cases.append((kind, name))
    subprocess.run([ORACLE, '--batch', work], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    stats = {k: {'n': 0, 'exact': 0, 'errors': 0, 'worst': []} for k in kinds}
    for kind, name in cases:
        st = stats[kind]
        st['n'] += 1
        gdi = os.path.join(work, name + '.gdi')
        want = os.path.join(work, name + '.bmp')
        got = os.path.join(work, name + '.ours.bmp')
        rc = subprocess.run([args.replay, gdi, got], capture_output=True, text=True)
        have_want = os.path.exists(want)
        if rc.returncode != 0 or not have_want:
            if rc.returncode != 0 and not have_want:
                st['exact'] += 1  # both refused the script
            else:
                st['errors'] += 1
                st['worst'].append((10 ** 9, name, (rc.stderr.strip() or 'oracle failed')[:60]))
            continue
        a, b = read_bmp(want), read_bmp(got)
        diff = [(x, y) for y in range(len(a)) for x in range(len(a[0])) if a[y][x] != b[y][x]]
        if not diff:
            st['exact'] += 1
        else:
            st['worst'].append((len(diff), name, 'first at %d,%d' % diff[0]))
    print('%-14s %6s %8s %7s  worst cases (differing pixels)' % ('kind', 'cases', 'exact', 'errors'))
    for kind in kinds:
        st = stats[kind]
        worst = sorted(st['worst'], reverse=True)[:3]
        print('%-14s %6d %7.1f%% %7d  %s' % (
            kind, st['n'], 100.0 * st['exact'] / max(st['n'], 1), st['errors'],
            '; '.join('%s %s (%s)' % (n, 'error' if c >= 10 ** 9 else c, t) for c, n, t in worst)))
    print('scripts and pictures in', work)


if __name__ == '__main__':
    sys.exit(main())
