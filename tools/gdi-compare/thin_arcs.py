#!/usr/bin/env python3
"""Arcs, pies and chords on boxes at most two pixels high or wide, compared with the GDI oracle.

Each case is one figure on its own small surface. Every case is rendered by the oracle four
times, each in its own Wine process: in two separate batch runs, in a third batch run in a
shuffled order, and alone. A case whose four pictures are not identical is unstable and counts
as no evidence, and so does one where a run gave no picture at all. The stable ones are then
rendered with gdi-replay and compared; `--table` prints one line per stable mismatch (box,
radials, direction, figure) for looking for the rule.

Needs Wine (through the oracle); run it by hand, never in CI.

  tools/gdi-compare/thin_arcs.py --replay build/release/tools/gdi-replay/gdi-replay -n 300
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from compare import ORACLE, read_bmp  # noqa: E402

W, H = 64, 64
HATCHES = ['horizontal', 'vertical', 'fdiagonal', 'bdiagonal', 'cross', 'diagcross']


def thin_box(r):
    """A box with one side 0..2 and the other 1..40, corners sometimes given reversed."""
    thin, long_ = r.randint(0, 2), r.randint(1, 40)
    w, h = (thin, long_) if r.random() < 0.5 else (long_, thin)
    left, top = r.randint(4, W - 4 - w), r.randint(4, H - 4 - h)
    right, bottom = left + w, top + h
    if r.random() < 0.15:
        left, right = right, left
    if r.random() < 0.15:
        top, bottom = bottom, top
    return left, top, right, bottom


def radial_point(r, box):
    left, top, right, bottom = box
    lo_x, hi_x = min(left, right), max(left, right)
    lo_y, hi_y = min(top, bottom), max(top, bottom)
    cx, cy = (left + right) // 2, (top + bottom) // 2
    k = r.random()
    if k < 0.2:  # a corner or a point on the box's edge
        return r.choice([lo_x, hi_x, cx, r.randint(lo_x, hi_x)]), \
            r.choice([lo_y, hi_y, cy, r.randint(lo_y, hi_y)])
    if k < 0.4:  # on one of the axes through the centre
        d = r.randint(-30, 30)
        return (cx + d, cy) if r.random() < 0.5 else (cx, cy + d)
    if k < 0.45:
        return cx, cy
    if k < 0.55:  # far away
        return r.randint(-5000, 5000), r.randint(-5000, 5000)
    return r.randint(-10, W + 10), r.randint(-10, H + 10)


def make_case(r):
    kind = r.choice(['arc', 'pie', 'chord'])
    box = thin_box(r)
    start = radial_point(r, box)
    end = start if r.random() < 0.1 else radial_point(r, box)
    width = r.choice([1, 1, 1, 0, 2, 3, 5])
    # No inside-frame pens: on a box this thin they are wider than the box, where the oracle's
    # own heap gets corrupted (it aborts, or hangs inside a batch) and its pixels are no evidence.
    style = 'solid'
    direction = r.choice(['ccw', 'cw'])
    k = r.random()
    brush = 'brush solid FF8080' if k < 0.45 else 'brush null' if k < 0.7 else \
        'brush hatch %s 0000FF' % r.choice(HATCHES)
    lines = ['surface %d %d 24' % (W, H), 'bkcolor 80FF80', 'arcdirection ' + direction,
             'pen %s %d 000000' % (style, width), brush,
             '%s %d %d %d %d %d %d %d %d' % ((kind,) + box + start + end)]
    meta = {'kind': kind, 'box': box, 'start': start, 'end': end, 'width': width, 'style': style,
            'dir': direction, 'brush': brush.split()[1]}
    return lines, meta


def oracle_batch(folder):
    subprocess.run([ORACLE, '--batch', folder], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def pixels(path):
    return read_bmp(path) if os.path.exists(path) else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--replay', required=True)
    ap.add_argument('-n', type=int, default=300)
    ap.add_argument('--seed', type=int, default=12)
    ap.add_argument('--keep', help='keep scripts and pictures here')
    ap.add_argument('--table', action='store_true', help='print the stable mismatches')
    ap.add_argument('--json', help='write every case with its verdict to this file')
    ap.add_argument('--reuse', action='store_true',
                    help='reuse the oracle pictures already in --keep (only re-run ours)')
    args = ap.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix='thin-arcs-')
    os.makedirs(work, exist_ok=True)
    names, metas, scripts = [], {}, {}
    for i in range(args.n):
        r = random.Random('thin/%d/%d' % (args.seed, i))
        lines, meta = make_case(r)
        name = 'c%04d' % i
        names.append(name)
        metas[name] = meta
        scripts[name] = '\n'.join(lines) + '\n'
    runs = ['batch1', 'batch2', 'shuffled', 'alone']
    if not args.reuse:
        for run in runs:
            d = os.path.join(work, run)
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        order = list(names)
        random.Random(args.seed).shuffle(order)
        for run in ['batch1', 'batch2']:
            for name in names:
                open(os.path.join(work, run, name + '.gdi'), 'w').write(scripts[name])
        for k, name in enumerate(order):  # batches run in name order: prefix the new order
            open(os.path.join(work, 'shuffled', 's%04d-%s.gdi' % (k, name)), 'w').write(
                scripts[name])
        for run in ['batch1', 'batch2', 'shuffled']:
            oracle_batch(os.path.join(work, run))
        for name in names:
            gdi = os.path.join(work, 'alone', name + '.gdi')
            open(gdi, 'w').write(scripts[name])
            for _ in range(3):  # a run that fails (Wine not starting) is retried
                if subprocess.run([ORACLE, gdi, os.path.join(work, 'alone', name + '.bmp')],
                                  stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    break
    shuffled = {f.split('-', 1)[1][:-4]: f for f in os.listdir(os.path.join(work, 'shuffled'))
                if f.endswith('.bmp')}
    stable, matched, mismatches, verdicts = 0, 0, [], {}
    for name in names:
        pics = [pixels(os.path.join(work, run, name + '.bmp')) for run in runs[:2]]
        pics.append(pixels(os.path.join(work, 'shuffled', shuffled.get(name, 'none'))))
        pics.append(pixels(os.path.join(work, 'alone', name + '.bmp')))
        if any(p is None for p in pics):
            verdicts[name] = 'failed'  # some oracle run gave no picture: no evidence either way
            continue
        if any(p != pics[0] for p in pics[1:]):
            verdicts[name] = 'unstable'
            continue
        stable += 1
        gdi = os.path.join(work, 'alone', name + '.gdi')
        ours = os.path.join(work, name + '.ours.bmp')
        subprocess.run([args.replay, gdi, ours], capture_output=True)
        mine = pixels(ours)
        if mine == pics[0]:
            matched += 1
            verdicts[name] = 'match'
            continue
        verdicts[name] = 'mismatch'
        want = pics[0]
        extra = [(x, y) for y in range(H) for x in range(W)
                 if mine and want[y][x] == b'\xff\xff\xff' and mine[y][x] != want[y][x]]
        missing = [(x, y) for y in range(H) for x in range(W)
                   if mine and mine[y][x] == b'\xff\xff\xff' and mine[y][x] != want[y][x]]
        other = [(x, y) for y in range(H) for x in range(W)
                 if mine and mine[y][x] != want[y][x] and (x, y) not in extra and
                 (x, y) not in missing]
        mismatches.append((name, extra, missing, other))
    if args.json:
        json.dump({n: dict(metas[n], verdict=verdicts[n]) for n in names},
                  open(args.json, 'w'), indent=0)
    print('cases %d, stable %d (%.1f%%), of the stable matched %d (%.1f%%)' % (
        args.n, stable, 100.0 * stable / args.n, matched, 100.0 * matched / max(stable, 1)))
    by_kind = {}
    for name in names:
        k = metas[name]['kind']
        by_kind.setdefault(k, {'failed': 0, 'unstable': 0, 'match': 0, 'mismatch': 0})[
            verdicts[name]] += 1
    for k, v in sorted(by_kind.items()):
        print('  %-6s %s' % (k, v))
    if args.table:
        for name, extra, missing, other in mismatches:
            m = metas[name]
            print('%s %-5s %s %s w%d %-6s box %s s %s e %s  ours-extra %s missing %s other %s' % (
                name, m['kind'], m['dir'], m['style'], m['width'], m['brush'], m['box'], m['start'],
                m['end'], extra[:6], missing[:6], other[:6]))
    print('scripts and pictures in', work)


if __name__ == '__main__':
    sys.exit(main())
