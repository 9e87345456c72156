#!/usr/bin/python3
"""Pastes from clipboard owners that hang, stall, lie or offer huge pictures, and reports for each
how long Pintora took to take input again and how much its resident size rose.

    scripts/paste_from_owners.py BUILD_DIR [CASE ...]

Each case runs in a fresh Pintora on a display of its own (E2E_DISPLAY_RANGE applies): the owner
(tests/e2e/selection_owner) takes the clipboard, Ctrl+V and then D are typed, and the time is
taken until the D has moved the placement marker, which happens only once the paste is done.
The peak is the process's high-water mark (VmHWM) after the paste minus its resident size
before. As a bound beside it, each picture case prints the size of the surface it decodes to.
"""

import os
import subprocess
import sys
import tempfile
import time
import zlib
import struct

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))

import e2e  # noqa: E402
import pintora  # noqa: E402


def png(width: int, height: int, depth: int, colour_type: int) -> bytes:
    """A PNG of zero samples, compressed row by row so that no large buffer is built."""
    channels = {0: 1, 2: 3, 6: 4}[colour_type]
    row = b"\0" + bytes((width * channels * depth + 7) // 8)
    compressor = zlib.compressobj(9)
    parts = [compressor.compress(row) for _ in range(height)]
    parts.append(compressor.flush())
    data = b"".join(parts)

    def chunk(kind: bytes, body: bytes) -> bytes:
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) +
            chunk(b"IEND", b""))


def lying_bmp(width: int, height: int, data_bytes: int = 1024) -> bytes:
    """A 24-bit BMP whose header promises width x height pixels and holds data_bytes of them."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    size = 14 + len(info) + data_bytes
    return b"BM" + struct.pack("<IHHI", size, 0, 0, 14 + len(info)) + info + bytes(data_bytes)


CASES = {
    "silent": (["silent"], 0),
    "targets-only": (["targets"], 0),
    "stalled-incr": (["stall-incr"], 0),
    "trickle": (["trickle"], 0),
    "bmp-5000-lying": (("image/bmp", lambda: lying_bmp(5000, 5000)), 5000 * 5000 * 4),
    "bmp-16000-lying": (("image/bmp", lambda: lying_bmp(16000, 16000)), 16000 * 16000 * 4),
    "png-16384-16bit": (("image/png", lambda: png(16384, 16384, 16, 2)), 16384 * 16384 * 4),
    "png-16384-1bit": (("image/png", lambda: png(16384, 16384, 1, 0)), 16384 * 16384 * 4),
    # A whole picture of 36 MB, sent in pieces of 64 KB: pasted within the wait.
    "bmp-4000x3000": (("image/bmp", lambda: lying_bmp(4000, 3000, 4000 * 3000 * 3)),
                      4000 * 3000 * 4),
}


def status(pid: int, key: str) -> int:
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    return 0


def run(case: str, build: str) -> None:
    behaviour, surface = CASES[case]
    owner_path = os.path.join(build, "tests", "e2e", "selection_owner")
    with e2e.Session() as s:
        ed = pintora.Editor(s)
        s.settle(quiet=1.0)
        if isinstance(behaviour, tuple):
            kind, make = behaviour
            path = os.path.join(s.temp, "picture")
            with open(path, "wb") as f:
                f.write(make())
            argv = [owner_path, "file", kind, path]
        else:
            argv = [owner_path, *behaviour]
        owner = subprocess.Popen(argv, env=s.env, stdout=subprocess.PIPE, text=True)
        owner.stdout.readline()
        pid = ed.app.process.pid
        rss_before = status(pid, "VmRSS")
        corner = ed.card_box(40, 40).bounds  # the marker now and after D
        before = s.screenshot().crop(corner).tobytes()
        start = time.monotonic()
        s.key("ctrl+v", "d", delay_ms=5)
        moved = s.wait_until(lambda: s.screenshot().crop(corner).tobytes() != before,
                             timeout=200, interval=0.02)
        elapsed = time.monotonic() - start
        peak = status(pid, "VmHWM") - rss_before
        owner.kill()
        print(f"{case:18s} input again after {elapsed:6.2f} s{'' if moved else ' (never)'}; "
              f"peak rise {peak / 2**20:8.1f} MiB; surface {surface / 2**20:7.1f} MiB",
              flush=True)


def main() -> None:
    build = os.path.abspath(sys.argv[1])
    os.environ["E2E_BUILD_DIR"] = build
    for case in sys.argv[2:] or CASES:
        run(case, build)


if __name__ == "__main__":
    main()
