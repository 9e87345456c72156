#!/usr/bin/env python3
"""What is resident in Pintora, and in mtPaint beside it, as a person opens an 8000 x 8000
24-bit BMP, leaves it alone, and inverts the whole card twice ("Cut Black" from the Effects menu
for Pintora): the peak resident size between the steps, and at each step the mappings of 1 MiB or more resident (with their sizes),
the heap's and the rest's resident memory from /proc/PID/smaps. Peaks are the kernel's
high-water mark (VmHWM), set back at each step.

    bench/peers/memory_trace.py BUILD_DIR [--runs 3] [--programs pintora,mtpaint]
                                [--menu-delay 0.4] [--maps] [--before OTHER_BUILD]

Each figure is printed as MiB and beside the bounds we hold Pintora to for a card of 32-bit pixels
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


class Peaks:
    """The peak resident size of a process between marks: the kernel's high-water mark, set back
    to the present size at each mark (clear_refs 5), so nothing between two reads is missed."""

    def __init__(self, pid: int):
        self.pid = pid
        self.mark()

    def read(self, field: str = "VmRSS") -> int:
        return peers.kib(self.pid, field) * 1024

    def mark(self) -> None:
        with open(f"/proc/{self.pid}/clear_refs", "w") as f:
            f.write("5")

    def peak(self) -> int:
        """The highest resident size since the last mark; marks anew."""
        high = self.read("VmHWM")
        self.mark()
        return high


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
        peaks = Peaks(pid)
        before = peaks.read()
        r["before MiB"] = before / MIB
        if maps:
            print("  before:", describe(pid))
        peaks.mark()
        r["open s"], origin = program.open(path)
        r["open peak MiB"] = peaks.read("VmHWM") / MIB
        if maps:
            print("  shown:", describe(pid))
        time.sleep(1.5)
        # The open and the card's settling after it, as one.
        r["settled peak MiB"] = peaks.peak() / MIB
        r["settled MiB"] = peaks.read() / MIB
        if maps:
            print("  settled:", describe(pid))
        r["invert s"] = program.invert(origin)
        time.sleep(1.5)
        r["invert peak MiB"] = peaks.peak() / MIB
        r["after invert MiB"] = peaks.read() / MIB
        if maps:
            print("  after invert:", describe(pid))
        r["invert 2 s"] = program.invert(origin)
        time.sleep(1.5)
        r["invert 2 peak MiB"] = peaks.peak() / MIB
        if maps:
            print("  after invert 2:", describe(pid))
        grown = lambda k: (r[k] - r["before MiB"]) * MIB  # noqa: E731
        r["open peak/bound"] = r["settled peak MiB"] * MIB / OPEN_BOUND
        r["open growth/bound"] = grown("settled peak MiB") / OPEN_BOUND
        r["invert peak/bound"] = r["invert peak MiB"] * MIB / EFFECT_BOUND
        r["invert growth/bound"] = grown("invert peak MiB") / EFFECT_BOUND
        r["invert 2 peak/bound"] = r["invert 2 peak MiB"] * MIB / EFFECT_BOUND
        r["invert 2 growth/bound"] = grown("invert 2 peak MiB") / EFFECT_BOUND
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
    parser.add_argument("--before", help="another build folder of Pintora, run as 'before'")
    args = parser.parse_args()
    os.environ["E2E_BUILD_DIR"] = os.path.abspath(args.build)
    # (name, program class, build folder)
    runs = [(n, peers.PROGRAMS[n], args.build) for n in args.programs.split(",")
            if peers.INSTALLED.get(n) is None or shutil.which(peers.INSTALLED[n])]
    if args.before:
        runs.insert(1, ("before", peers.Pintora, args.before))
    names = [n for n, _, _ in runs]
    results: dict[str, list[dict]] = {n: [] for n in names}
    print(f"bounds: open {OPEN_BOUND / MIB:.1f} MiB, after an effect {EFFECT_BOUND / MIB:.1f} MiB")
    with e2e.Session() as s:
        screen = peers.Screen(s.display)
        path = os.path.join(s.temp, "large.bmp")
        peers.write_card(path)
        for run in range(args.runs):
            for name, kind, build in runs:
                print(f"run {run + 1} {name}", flush=True)
                r = one_run(kind(s, screen, build, args.menu_delay), path, args.maps)
                results[name].append(r)
                print("  " + "  ".join(f"{k} {v:.3f}" for k, v in r.items()), flush=True)
    keys = list(next(iter(results.values()))[0].keys())
    print("\nmedians" + "".join(f"  {n:>12}" for n in names))
    for k in keys:
        print(f"{k:22}" + "".join(
            f"  {statistics.median(x[k] for x in results[n]):12.3f}" for n in names))


if __name__ == "__main__":
    main()
