#!/usr/bin/env python3
"""Pintora beside the paint programs a person would pick instead, on one display server with a
window manager, measured from outside as a person meets them: start-up to the first content,
opening an 8000 x 8000 24-bit BMP to the picture on the screen, inverting the whole picture (for
Pintora "Cut Black", which inverts all that the screen shows of a large card) to the screen
showing the inverted picture (twice), and the CPU time taken over 10 s of idle with the picture open.
Peak resident sizes come from /proc (MB here are MiB).

    bench/peers/peers.py BUILD_DIR [--runs 5] [--programs pintora,mtpaint,kolourpaint]
                         [--menu-delay 0.4] [--effects etas,color-tram]

Pintora's invert is an item of its Effects menu, reached by Alt+F, four times Right (which opens
the Effects menu), Down and Return; --menu-delay is the pause before the Return, so the menu is
open for that long plus the 30 ms before the Down. A person takes several hundred milliseconds
to find and pick the item; Pintora readies memory for the change while the menu is open. The
peers invert by one shortcut key. Resident sizes: "open MB" right after the picture shows,
"settled MB" 1.5 s later with the picture left alone, "after invert MB" 1.5 s after an invert.

With --effects, each run instead opens the card afresh for each named effect of Pintora's Effects
menu ("cut-black": "Cut Black", from the Return that chooses it; "etas": "Etas", its dialog
cancelled; "color-tram": "Color
Tram-Effect", magenta typed into the dialog's HTML field, so that its result differs from the
inverted card the dialog opens on; "color-ref": "Color-ref All Copy", magenta typed the same way;
"color-tr-cut": "Color-tr Cut", read 300 pixels right of and below the patch; "the-black": "The
Black") and measures from the key that closes the dialog (Escape, or
Return in the field) to the screen showing the effect's card at a patch of the picture, then the
peak resident size; the peers, on a card opened afresh too, their invert. There the clock starts
as the key is sent, xdotool's start-up included for every program. The accessibility bus
runs for "color-tram" and "color-ref" (the field is found through it), for every program alike.
"Normal Cut", "Tram-As2" and "Tram-As3" change no pixel of a large card, and "Pen-Color Effect"
masks the card with the white brush it starts with, so the screen cannot time them.

The peers are used where installed (scripts/install-deps.sh --peers). Runs alternate between
the programs; the script prints each run, then medians and each peer's ratio to Pintora. Input
goes through xdotool (keyboard shortcuts and menus), the screen is read with XGetImage, polled
about once a millisecond for the invert. Run by hand, not in CI: it takes minutes and the
figures depend on the machine.
"""

from __future__ import annotations

import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import time
from typing import Callable, Optional

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import e2e  # noqa: E402
import pintora  # noqa: E402
from PIL import Image  # noqa: E402

SIDE = 8000
CELL_W, CELL_H = 50, 36
IDLE_SECONDS = 10


def cell_colour(cx: int, cy: int) -> tuple[int, int, int]:
    return ((cx * 53) % 200 + 20, (cy * 71) % 200 + 20, 90)


RED = {cell_colour(cx, 0)[0] for cx in range(SIDE // CELL_W)}
GREEN = {cell_colour(0, cy)[1] for cy in range(SIDE // CELL_H + 1)}


def write_card(path: str) -> None:
    """Cells of 50 x 36 pixels of their own colours, all with blue 90, which a desktop does
    not show in runs of 30, so the picture can be found on the screen."""
    bands = []
    for cy in range((SIDE + CELL_H - 1) // CELL_H):
        row = b"".join(bytes(cell_colour(cx, cy)) * CELL_W
                       for cx in range(SIDE // CELL_W))
        rows = min(CELL_H, SIDE - cy * CELL_H)
        bands.append(row * rows)
    Image.frombytes("RGB", (SIDE, SIDE), b"".join(bands)).save(path, "BMP")


class Screen:
    """Reads the screen through Xlib directly: a few pixels in a fraction of a millisecond."""

    class _Image(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                    ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                    ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                    ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_void_p),
                    ("create_image", ctypes.c_void_p),
                    ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]

    def __init__(self, display: str):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(Screen._Image)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_ulong, ctypes.c_int]
        self.dpy = self.x.XOpenDisplay(display.encode())
        e2e.check(self.dpy, f"cannot open display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def grab(self, x: int, y: int, w: int, h: int) -> tuple[bytes, int]:
        """The pixels of the rectangle as BGRX bytes and the bytes per line."""
        image = self.x.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, 2)
        e2e.check(bool(image), "XGetImage failed")
        i = image.contents
        data = ctypes.string_at(i.data, i.bytes_per_line * h)
        stride = i.bytes_per_line
        i.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        return data, stride

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        data, _ = self.grab(x, y, 1, 1)
        return (data[2], data[1], data[0])

    def find_picture(self) -> Optional[tuple[int, int]]:
        """A screen point inside a cell of the picture, well inside the screen: one of 30
        pixels in a row of one cell colour, which nothing else on a desktop shows. The
        programs show the picture from its top-left or from its middle."""
        data, stride = self.grab(0, 0, e2e.SCREEN_WIDTH, e2e.SCREEN_HEIGHT)
        for y in range(200, e2e.SCREEN_HEIGHT - 100, 9):
            row = data[y * stride:(y + 1) * stride]
            for x in range(100, e2e.SCREEN_WIDTH - 140, 5):
                pixel = row[4 * x:4 * x + 4]
                if pixel[0] != 90 or pixel[2] not in RED or pixel[1] not in GREEN:
                    continue
                if row[4 * x:4 * x + 120] == pixel * 30:
                    return (x + 15, y)
        return None


def poll(predicate: Callable[[], object], timeout: float, interval: float = 0.001) -> float:
    """Seconds until predicate holds, from now; fails after timeout."""
    start = time.monotonic()
    while not predicate():
        if time.monotonic() - start > timeout:
            raise e2e.Failure(f"not shown within {timeout} s")
        time.sleep(interval)
    return time.monotonic() - start


def kib(pid: int, field: str) -> int:
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid: int) -> float:
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def inverted(c: tuple[int, int, int]) -> tuple[int, int, int]:
    return (255 - c[0], 255 - c[1], 255 - c[2])


def close_to(a: tuple[int, int, int], b: tuple[int, int, int]) -> bool:
    return all(abs(x - y) <= 2 for x, y in zip(a, b))


class Program:
    """How to drive one program: its command, its open dialog and its invert."""

    name = ""

    def __init__(self, s: e2e.Session, screen: Screen, build: str, menu_delay: float = 0.4):
        self.s, self.screen, self.build = s, screen, os.path.abspath(build)
        self.menu_delay = menu_delay
        self.process: Optional[subprocess.Popen] = None

    def command(self) -> list[str]:
        raise NotImplementedError

    def cwd(self) -> Optional[str]:
        return None

    def start(self) -> float:
        """Starts the program; seconds to the first content of its window."""
        env = dict(self.s.env, QT_QPA_PLATFORM="xcb")
        begin = time.monotonic()
        self.process = subprocess.Popen(self.command(), env=env, cwd=self.cwd(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.wait_first_content()
        seconds = time.monotonic() - begin
        # As large as Pintora's window, which maximises itself: each shows as much of the card.
        if shutil.which("wmctrl"):
            subprocess.run(["wmctrl", "-i", "-r", str(self.window()), "-b",
                            "add,maximized_vert,maximized_horz"], env=self.s.env, check=False)
        return seconds

    def wait_first_content(self) -> None:
        def shown() -> bool:
            ids = self.s.xdotool("search", "--onlyvisible", "--pid", self.process.pid).split()
            if not ids:
                return False
            box = e2e.window_box(int(ids[-1]))
            if box.width < 100 or box.height < 100:
                return False
            data, _ = self.screen.grab(box.left, box.top, min(box.width, 400),
                                       min(box.height, 300))
            return len(set(data[i:i + 3] for i in range(0, len(data), 4 * 97))) > 3

        poll(shown, timeout=30, interval=0.005)

    def window(self) -> int:
        ids = self.s.xdotool("search", "--onlyvisible", "--pid", self.process.pid).split()
        return max((int(i) for i in ids),
                   key=lambda w: e2e.window_box(w).width * e2e.window_box(w).height)

    def open_dialog(self) -> None:
        raise NotImplementedError

    def open(self, path: str) -> tuple[float, tuple[int, int]]:
        """Opens the file through the program's open dialog; seconds from the Return in the
        dialog to the picture on the screen, and a screen point that shows it."""
        self.s.activate(self.window())
        self.open_dialog()
        self.s.type(path)
        return self.wait_picture()

    def wait_picture(self) -> tuple[float, tuple[int, int]]:
        """Presses Return in the open dialog; seconds to the picture on the screen, and a
        screen point that shows it."""
        time.sleep(0.3)
        found: list = []

        def shown() -> bool:
            point = self.screen.find_picture()
            if point:
                found.append(point)
            return bool(point)

        self.s.xdotool("key", "Return")
        seconds = poll(shown, timeout=60, interval=0.002)
        return seconds, found[-1]

    def invert_keys(self) -> list[str]:
        """The keys up to the last one, and the last one, whose press starts the invert."""
        raise NotImplementedError

    def invert(self, origin: tuple[int, int]) -> float:
        """Seconds from the key that inverts to the screen showing the inverted picture at a
        point of the picture."""
        point = origin
        before = self.screen.pixel(*point)
        keys = self.invert_keys()
        if len(keys) > 1:
            self.s.key(*keys[:-1])
            time.sleep(self.menu_delay)
        self.s.xdotool("key", keys[-1])
        try:
            return poll(lambda: close_to(self.screen.pixel(*point), inverted(before)), timeout=30)
        except e2e.Failure:
            self.s.save_screenshot(os.path.join(os.getcwd(), f"peers-{self.name}-invert.png"))
            raise

    def stop(self) -> None:
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, 15)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait(timeout=5)


class Pintora(Program):
    name = "Pintora"

    def command(self) -> list[str]:
        return [os.path.join(self.build, "editor", "Pintora")]

    def cwd(self) -> str:
        return self.s.workdir()

    def open_dialog(self) -> None:
        self.s.key("alt+f")
        time.sleep(0.3)
        # "Open..." is the third item of the File menu.
        self.s.key("Down", "Down", "Return")
        self.s.wait_window("Öffnen", timeout=10)
        time.sleep(0.5)

    def invert_keys(self) -> list[str]:
        # "Cut Black", the second item of the Effects menu, the fifth menu.
        return ["alt+f", "Right", "Right", "Right", "Right", "Down", "Return"]


    def effect(self, key: str, origin: tuple[int, int]) -> float:
        """Seconds from the key that closes the effect's colour dialog (for "cut-black", the
        key that chooses it) to the screen showing the card the effect leaves, at a patch of the
        picture around origin; the clock starts as the key is sent."""
        caption = EFFECT_CAPTIONS[key]
        before = self.screen.pixel(*origin)
        self.s.key("alt+f", "Right", "Right", "Right", "Right",
                   *(["Down"] * pintora.EFFECTS.index(caption)))
        time.sleep(self.menu_delay)
        if key in NO_DIALOG:
            probe, expected = origin, (0, 0, 0)
            if key == "cut-black":
                expected = inverted(before)
            elif key == "color-tr-cut":
                # The block from (300, 300) takes the card's own part 300 pixels up and left,
                # masked with the white brush: the patch at the probe shows what the patch at the
                # origin showed.
                probe, expected = (origin[0] + 300, origin[1] + 300), before
                e2e.check(not self.patch_shows(probe, before),
                          "the probe of color-tr-cut shows the origin's colour before the effect")
            try:
                return timed_key(self.s, "Return", lambda: self.patch_shows(probe, expected))
            except e2e.Failure:
                self.s.save_screenshot(os.path.join(os.getcwd(), f"peers-{key}.png"))
                print(f"{key}: origin {origin} probe {probe} expected {expected} shows "
                      f"{self.screen.pixel(*probe)}", file=sys.stderr)
                raise
        self.s.xdotool("key", "Return")
        self.s.wait_window("Farbe", timeout=30)
        time.sleep(0.5)
        if key == "etas":
            # The card masked with the white brush, moved one pixel, then with blue: the cells'
            # blue alone (every cell has the same), and black and blue sprayed pixels.
            expected, last = (0, 0, before[2]), "Escape"
        else:
            field = self.s.accessible("text", lambda name: "HTML" in (name or ""), app="Pintora")
            self.s.click(*self.s.accessible_box(field).center)
            self.s.key("ctrl+a")
            self.s.type("#ff00ff")
            time.sleep(0.3)
            # The card masked with magenta; for "color-tram" the inverted card the dialog opens
            # on.
            shown = inverted(before) if key == "color-tram" else before
            expected, last = (shown[0], 0, shown[2]), "Return"
        try:
            return timed_key(self.s, last, lambda: self.patch_shows(origin, expected))
        except e2e.Failure:
            self.s.save_screenshot(os.path.join(os.getcwd(), f"peers-{key}.png"))
            raise

    def patch_shows(self, origin: tuple[int, int], colour: tuple[int, int, int]) -> bool:
        """Whether most of the 9 x 9 pixels around origin show the colour (sprayed pixels and
        the dialog's shadow aside)."""
        data, stride = self.screen.grab(origin[0] - 4, origin[1] - 4, 9, 9)
        shown = sum(close_to((data[y * stride + 4 * x + 2], data[y * stride + 4 * x + 1],
                              data[y * stride + 4 * x]), colour)
                    for y in range(9) for x in range(9))
        return shown >= 50


EFFECT_CAPTIONS = {"cut-black": "Cut Black", "etas": "Etas", "color-tram": "Color Tram-Effect",
                   "color-ref": "Color-ref All Copy", "color-tr-cut": "Color-tr Cut",
                   "the-black": "The Black"}
# The effects chosen by the Return on the menu item, with no colour dialog.
NO_DIALOG = {"cut-black", "color-tr-cut", "the-black"}


def timed_key(s: e2e.Session, key: str, shown: Callable[[], object]) -> float:
    """Seconds from just before the key is sent (xdotool's own start-up counted in, for every
    program alike) to shown() holding."""
    begin = time.monotonic()
    s.xdotool("key", key)
    poll(shown, timeout=30)
    return time.monotonic() - begin


class MtPaint(Program):
    name = "mtPaint"

    def command(self) -> list[str]:
        return ["mtpaint"]

    def open(self, path: str) -> tuple[float, tuple[int, int]]:
        # Its own file dialog: the folder goes into the field at its top, the name into the
        # one at its foot.
        self.s.activate(self.window())
        self.s.key("ctrl+o")
        dialog = self.s.wait_window("Load Image File", timeout=10)
        time.sleep(0.5)
        box = e2e.window_box(dialog)
        self.s.click(box.left + 150, box.top + 21)
        self.s.key("ctrl+a")
        self.s.type(os.path.dirname(path) + "/")
        self.s.key("Return")
        time.sleep(0.5)
        self.s.click(box.left + box.width // 2, box.top + box.height - 58)
        self.s.type(os.path.basename(path))
        return self.wait_picture()

    def invert_keys(self) -> list[str]:
        return ["ctrl+shift+i"]


class KolourPaint(Program):
    name = "KolourPaint"

    def command(self) -> list[str]:
        return ["kolourpaint"]

    def open_dialog(self) -> None:
        self.s.key("ctrl+o")
        time.sleep(1.5)

    def invert_keys(self) -> list[str]:
        return ["ctrl+i"]


PROGRAMS = {"pintora": Pintora, "mtpaint": MtPaint, "kolourpaint": KolourPaint}
INSTALLED = {"pintora": None, "mtpaint": "mtpaint", "kolourpaint": "kolourpaint"}


def one_run(program: Program, path: str) -> dict:
    result = {}
    try:
        result["start s"] = program.start()
        time.sleep(1.5)
        result["start MB"] = kib(program.process.pid, "VmRSS") / 1024
        result["open s"], origin = program.open(path)
        result["open MB"] = kib(program.process.pid, "VmRSS") / 1024
        result["open peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        time.sleep(1.5)
        result["settled MB"] = kib(program.process.pid, "VmRSS") / 1024
        result["settled peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        result["invert s"] = program.invert(origin)
        time.sleep(1.5)
        result["invert peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        result["after invert MB"] = kib(program.process.pid, "VmRSS") / 1024
        # Once more, on the picture the first invert left: the work a second time.
        result["invert 2 s"] = program.invert(origin)
        time.sleep(1.5)
        result["invert 2 peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        before = cpu_seconds(program.process.pid)
        time.sleep(IDLE_SECONDS)
        result["idle CPU s"] = cpu_seconds(program.process.pid) - before
    finally:
        program.stop()
    return result


def one_effect_run(program: Program, path: str, effect: Optional[str]) -> dict:
    """Start, the card opened, and the effect (for a peer its invert) on it: key to screen and
    the peak resident size after it."""
    result = {}
    try:
        program.start()
        time.sleep(1.5)
        _, origin = program.open(path)
        time.sleep(1.5)
        result["open peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        if effect is None:
            # The invert, timed as the effects are.
            before = program.screen.pixel(*origin)
            keys = program.invert_keys()
            if len(keys) > 1:
                program.s.key(*keys[:-1])
                time.sleep(program.menu_delay)
            result["s"] = timed_key(program.s, keys[-1], lambda: close_to(
                program.screen.pixel(*origin), inverted(before)))
            result["shown peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        else:
            result["s"] = program.effect(effect, origin)
        # The effect's own peak, before what the program does once the card is left alone.
        result["shown peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        time.sleep(1.5)
        result["peak MB"] = kib(program.process.pid, "VmHWM") / 1024
        result["after MB"] = kib(program.process.pid, "VmRSS") / 1024
    finally:
        program.stop()
    return result


def effects_main(args, names: list[str]) -> None:
    """Pintora's effects with a colour dialog beside the peers' invert, alternating."""
    effects = [e for e in args.effects.split(",") if e]
    for e in effects:
        e2e.check(e in EFFECT_CAPTIONS, f"no effect {e!r}; there are {sorted(EFFECT_CAPTIONS)}")
    columns = [f"Pintora {e}" for e in effects if "pintora" in names]
    columns += [f"{PROGRAMS[n].name} invert" for n in names if n != "pintora"]
    results: dict[str, list[dict]] = {c: [] for c in columns}
    with e2e.Session(accessibility=any(e in ("color-tram", "color-ref") for e in effects)) as s:
        screen = Screen(s.display)
        path = os.path.join(s.temp, "large.bmp")
        write_card(path)
        for run in range(args.runs):
            for name in names:
                for effect in (effects if name == "pintora" else [None]):
                    column = f"Pintora {effect}" if effect else f"{PROGRAMS[name].name} invert"
                    program = PROGRAMS[name](s, screen, args.build, args.menu_delay)
                    r = one_effect_run(program, path, effect)
                    results[column].append(r)
                    print(f"run {run + 1} {column:20}",
                          "  ".join(f"{k} {v:.3f}" for k, v in r.items()), flush=True)
    keys = ["s", "open peak MB", "shown peak MB", "peak MB", "after MB"]
    print("\nmedians" + " " * 9 + "".join(f"  {c:>20}" for c in columns))
    medians = {c: {k: statistics.median(r[k] for r in results[c]) for k in keys}
               for c in columns}
    for k in keys:
        print(f"{k:16}" + "".join(f"  {medians[c][k]:20.3f}" for c in columns))
    two_surfaces = 2 * SIDE * SIDE * 4 / 2**20
    print(f"\ntwo surfaces of {SIDE} x {SIDE}: {two_surfaces:.1f} MB" + "".join(
        f"  {c}: peak {medians[c]['peak MB'] / two_surfaces - 1:+.1%}"
        for c in columns if c.startswith("Pintora")))
    peers = [c for c in columns if not c.startswith("Pintora")]
    for peer in peers:
        base = medians[peer]["s"]
        print(f"\nkey to screen / {peer}" + "".join(
            f"  {c}: {medians[c]['s'] / base:.2f}" for c in columns if c.startswith("Pintora")))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder with editor/Pintora")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--programs", default="pintora,mtpaint,kolourpaint")
    parser.add_argument("--menu-delay", type=float, default=0.4,
                        help="seconds between Pintora's Effects menu opening and its item")
    parser.add_argument("--effects", default="",
                        help="Pintora's effects with a colour dialog to measure instead: "
                             + ",".join(EFFECT_CAPTIONS))
    args = parser.parse_args()
    os.environ["E2E_BUILD_DIR"] = os.path.abspath(args.build)
    names = [n for n in args.programs.split(",")
             if INSTALLED.get(n) is None or shutil.which(INSTALLED[n])]
    if args.effects:
        effects_main(args, names)
        return
    results: dict[str, list[dict]] = {n: [] for n in names}
    with e2e.Session() as s:
        screen = Screen(s.display)
        path = os.path.join(s.temp, "large.bmp")
        write_card(path)
        for run in range(args.runs):
            for name in names:
                r = one_run(PROGRAMS[name](s, screen, args.build, args.menu_delay), path)
                results[name].append(r)
                print(f"run {run + 1} {name:12}", "  ".join(f"{k} {v:.3f}" for k, v in r.items()),
                      flush=True)
    keys = list(next(iter(results.values()))[0].keys())
    print("\nmedians" + "".join(f"  {n:>12}" for n in names))
    medians = {n: {k: statistics.median(r[k] for r in results[n]) for k in keys} for n in names}
    for k in keys:
        print(f"{k:15}" + "".join(f"  {medians[n][k]:12.3f}" for n in names))
    if "pintora" in names:
        print("\nratio peer / Pintora" + "".join(f"  {n:>12}" for n in names if n != "pintora"))
        for k in keys:
            base = medians["pintora"][k]
            print(f"{k:15}" + "".join(
                f"  {(medians[n][k] / base if base else float('inf')):12.2f}"
                for n in names if n != "pintora"))


if __name__ == "__main__":
    main()
