#!/usr/bin/env python3
"""What is resident in Pintora, and in mtPaint beside it, as a person opens an 8000 x 8000
24-bit BMP, leaves it alone, and inverts the whole card ("Cut Black" from the Effects menu for
Pintora): the resident size sampled about every millisecond from /proc/PID/statm, its peaks
between the steps, and at each step the mappings of 1 MiB or more resident (with their sizes),
the heap's and the rest's resident memory from /proc/PID/smaps.

    bench/peers/memory_trace.py BUILD_DIR [--runs 3] [--programs pintora,mtpaint]
                                [--menu-delay 0.4] [--maps]

Each figure is printed as MiB and beside the bounds the issue sets for a card of 32-bit pixels
(surface = 8000 * 8000 * 4 bytes): opening at most the surface plus 48 MB, the peak after a
whole-card effect at most two surfaces plus 10%, both as the process's whole resident size and as
its growth over the size before the open (the program's own start-up left out). mtPaint holds
24-bit pixels; its figures are printed for the ratio, against the same bounds. Run by hand.
"""

from __future__ import annotations

import argparse
import os
import shutil
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import e2e  # noqa: E402
import peers  # noqa: E402

MIB = 1024 * 1024
SURFACE = peers.SIDE * peers.SIDE * 4
OPEN_BOUND = SURFACE + 48 * 1000 * 1000
EFFECT_BOUND = 2 * SURFACE * 1.1
PAGE = os.sysconf("SC_PAGE_SIZE")


class Sampler:
    """The resident size of a process, read about once a millisecond on a thread of its own;
    peak() gives the highest since the last mark."""

    def __init__(self, pid: int):
        self.pid = pid
        self.path = f"/proc/{pid}/statm"
        self.lock = threading.Lock()
        self.high = 0
        self.series: list[tuple[float, int]] = []
        self.stop = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def read(self) -> int:
        with open(self.path) as f:
            return int(f.read().split()[1]) * PAGE

    def run(self) -> None:
        start = time.monotonic()
        while not self.stop:
            try:
                rss = self.read()
            except (OSError, ValueError):
                return
            with self.lock:
                self.high = max(self.high, rss)
                self.series.append((time.monotonic() - start, rss))
            time.sleep(0.0005)

    def peak(self) -> int:
        """The highest resident size since the last call, the present one included."""
        now = self.read()
        with self.lock:
            high, self.high = max(self.high, now), now
        return high

    def close(self) -> None:
        self.stop = True
        self.thread.join(timeout=2)


def mappings(pid: int) -> list[tuple[str, int, int]]:
    """(name, size, resident) of each mapping of /proc/PID/smaps."""
    found = []
    name, size = "", 0
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if "-" in parts[0] and not parts[0].endswith(":"):
                low, high = (int(x, 16) for x in parts[0].split("-"))
                size = high - low
                name = parts[5] if len(parts) > 5 else "[anon]"
            elif parts[0] == "Rss:":
                found.append((name, size, int(parts[1]) * 1024))
    return found


def describe(pid: int) -> str:
    """Resident memory by kind: large anonymous mappings one by one, the heap, the rest."""
    maps = mappings(pid)
    large = sorted((m for m in maps if m[0] == "[anon]" and m[2] >= MIB), key=lambda m: -m[2])
    heap = sum(m[2] for m in maps if m[0] == "[heap]")
    files = sum(m[2] for m in maps if m[0].startswith("/"))
    other = sum(m[2] for m in maps) - heap - files - sum(m[2] for m in large)
    text = " ".join(f"{m[2] / MIB:.1f}/{m[1] / MIB:.1f}" for m in large)
    return (f"anon>=1MiB (resident/size) [{text}] heap {heap / MIB:.1f} files {files / MIB:.1f} "
            f"other {other / MIB:.1f}")


def one_run(program: peers.Program, path: str, maps: bool) -> dict:
    r: dict[str, float] = {}
    try:
        program.start()
        time.sleep(1.5)
        pid = program.process.pid
        sampler = Sampler(pid)
        try:
            before = sampler.peak()
            r["before MiB"] = before / MIB
            if maps:
                print("  before:", describe(pid))
            r["open s"], origin = program.open(path)
            r["open peak MiB"] = sampler.peak() / MIB
            if maps:
                print("  shown:", describe(pid))
            time.sleep(1.5)
            r["settled peak MiB"] = sampler.peak() / MIB
            r["settled MiB"] = sampler.read() / MIB
            if maps:
                print("  settled:", describe(pid))
            r["invert s"] = program.invert(origin)
            if maps:
                print("  inverted:", describe(pid))
            time.sleep(1.5)
            r["invert peak MiB"] = sampler.peak() / MIB
            r["after invert MiB"] = sampler.read() / MIB
            if maps:
                print("  after invert:", describe(pid))
            r["open peak/bound"] = r["open peak MiB"] * MIB / OPEN_BOUND
            r["open growth/bound"] = (r["open peak MiB"] - r["before MiB"]) * MIB / OPEN_BOUND
            r["settled/bound"] = r["settled peak MiB"] * MIB / OPEN_BOUND
            r["settled growth/bound"] = (r["settled peak MiB"] - r["before MiB"]) * MIB / OPEN_BOUND
            r["invert peak/bound"] = r["invert peak MiB"] * MIB / EFFECT_BOUND
            r["invert growth/bound"] = (r["invert peak MiB"] - r["before MiB"]) * MIB / EFFECT_BOUND
        finally:
            sampler.close()
    finally:
        program.stop()
    return r


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--programs", default="pintora,mtpaint")
    parser.add_argument("--menu-delay", type=float, default=0.4)
    parser.add_argument("--maps", action="store_true", help="print the mappings at each step")
    args = parser.parse_args()
    os.environ["E2E_BUILD_DIR"] = os.path.abspath(args.build)
    names = [n for n in args.programs.split(",")
             if peers.INSTALLED.get(n) is None or shutil.which(peers.INSTALLED[n])]
    results: dict[str, list[dict]] = {n: [] for n in names}
    print(f"bounds: open {OPEN_BOUND / MIB:.1f} MiB, after an effect {EFFECT_BOUND / MIB:.1f} MiB")
    with e2e.Session() as s:
        screen = peers.Screen(s.display)
        path = os.path.join(s.temp, "large.bmp")
        peers.write_card(path)
        for run in range(args.runs):
            for name in names:
                print(f"run {run + 1} {name}", flush=True)
                r = one_run(peers.PROGRAMS[name](s, screen, args.build, args.menu_delay), path,
                            args.maps)
                results[name].append(r)
                print("  " + "  ".join(f"{k} {v:.3f}" for k, v in r.items()), flush=True)
    keys = list(next(iter(results.values()))[0].keys())
    print("\nmedians" + "".join(f"  {n:>12}" for n in names))
    for k in keys:
        print(f"{k:22}" + "".join(
            f"  {statistics.median(x[k] for x in results[n]):12.3f}" for n in names))


if __name__ == "__main__":
    main()
