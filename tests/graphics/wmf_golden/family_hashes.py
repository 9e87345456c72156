#!/usr/bin/env python3
"""Renders the seeded metafile families with the GDI oracle and prints their digests.

    family_hashes.py BUILD_DIR [ORACLE]

wmf_family_writer (built with the tests) writes every FAMILY-SEED.wmf and its oracle script into
a scratch folder; the oracle renders the folder three times, each in a fresh Wine session, and
the script stops if any rendering differs between the runs. It then prints, per family, the
FNV-1a digest of red, green and blue of every pixel, rows top down, as the C++ table that
wmf_family_test.cpp holds. Needs Wine; run by hand, never in CI.
"""
import os
import struct
import subprocess
import sys
import tempfile


def rgb_hash(path):
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bpp = struct.unpack_from('<iiHH', data, 18)
    stride = (width * bpp // 8 + 3) & ~3
    h = 0xCBF29CE484222325
    for y in range(height):
        row = offset + (height - 1 - y) * stride  # bottom-up file, digest top down
        for x in range(width):
            b, g, r = data[row + x * bpp // 8: row + x * bpp // 8 + 3]
            for v in (r, g, b):
                h = ((h ^ v) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def main():
    build = sys.argv[1]
    oracle = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), '../../../../shared/tools/gdi-oracle/gdi-oracle')
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([os.path.join(build, 'tests/graphics/wmf_family_writer'), tmp], check=True)
        names = sorted(f[:-4] for f in os.listdir(tmp) if f.endswith('.gdi'))
        runs = []
        for _ in range(3):
            subprocess.run([oracle, '--shutdown'], check=False)
            subprocess.run([oracle, '--batch', tmp], check=True, stdout=subprocess.DEVNULL)
            runs.append({n: open(os.path.join(tmp, n + '.bmp'), 'rb').read() for n in names})
        unstable = [n for n in names if not runs[0][n] == runs[1][n] == runs[2][n]]
        if unstable:
            sys.exit('renderings differ between runs: ' + ' '.join(unstable))
        families = {}
        for n in names:
            family, seed = n.rsplit('-', 1)
            families.setdefault(family, {})[int(seed)] = rgb_hash(os.path.join(tmp, n + '.bmp'))
        for family, hashes in sorted(families.items()):
            print('// %s' % family)
            for seed in sorted(hashes):
                print('    0x%016Xull,' % hashes[seed])


if __name__ == '__main__':
    main()
