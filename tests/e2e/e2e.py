"""End-to-end harness: a real X server, a window manager and real input.

A test starts a display of its own (Xvfb, openbox, optionally a private message bus with the
accessibility services), starts Pintora or Keyvane from the build folder, drives them only
through X input (xdotool) and reads them only from outside: screenshots, the clipboard (xclip),
the files they write and the accessibility tree.

    import e2e

    def test(s):
        app = s.start("Pintora", cwd=s.workdir())
        card = s.locate(e2e.standard_card(s), timeout=5)
        s.drag(card.at(10, 10), card.at(100, 10))
        e2e.check(s.wait_until(lambda: s.screenshot().getpixel(card.at(50, 10)) == (0, 0, 0)),
                  "the line is on the card")

    if __name__ == "__main__":
        e2e.main(test)

`main` runs the test inside a Session; it exits 77 with one "SKIP: ..." line when the display
server, xdotool or the window manager is missing, 1 with the reason (and a screenshot saved
under the build folder) when a check fails, and 0 otherwise.

Environment: E2E_BUILD_DIR (the build folder; or the first argument), E2E_DISPLAY_RANGE
("first-last", the display numbers this run may take; default 40-69), E2E_ARTIFACTS (where
failure screenshots go; default <build>/e2e-artifacts).
"""

from __future__ import annotations

import contextlib
import fcntl
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from dataclasses import dataclass
from typing import Callable, Iterable, Optional

from PIL import Image

DEFAULT_DISPLAY_RANGE = "40-69"
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024


from e2e_types import Box, Failure, Skip, check, require_tools  # noqa: F401 (the API)
from e2e_pixels import (count_colour, differing_pixels, find_exact, locate,  # noqa: F401
                        xwd_to_image)


@dataclass
class App:
    """A program started by the session."""

    name: str
    process: subprocess.Popen
    window: int
    log_path: str

    def geometry(self) -> Box:
        """The window's client area on the screen."""
        return window_box(self.window)

    def running(self) -> bool:
        return self.process.poll() is None

    def log(self) -> str:
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()


def window_box(window: int) -> Box:
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                         check=True).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return Box(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
               int(values["Width"]), int(values["Height"]))


def build_dir() -> str:
    folder = os.environ.get("E2E_BUILD_DIR") or (sys.argv[1] if len(sys.argv) > 1 else "")
    if not folder:
        raise Failure("no build folder: set E2E_BUILD_DIR or pass it as the first argument")
    return os.path.abspath(folder)


def program_path(name: str) -> str:
    """The built program by its name: Pintora or Keyvane (or a path)."""
    if os.sep in name:
        return name
    folder = {"Pintora": "editor", "Keyvane": "typing"}.get(name, "")
    path = os.path.join(build_dir(), folder, name)
    check(os.access(path, os.X_OK), f"{name} is not built at {path}")
    return path


def standard_card_path() -> str:
    return os.path.join(build_dir(), "editor", "Data", "Land1", "Edit1.bmp")


def standard_card(_session=None) -> Image.Image:
    """The standard card as it should appear on the screen."""
    return Image.open(standard_card_path()).convert("RGB")


def _display_range() -> range:
    text = os.environ.get("E2E_DISPLAY_RANGE", DEFAULT_DISPLAY_RANGE)
    first, _, last = text.partition("-")
    try:
        return range(int(first), int(last or first) + 1)
    except ValueError:
        raise Failure(f"E2E_DISPLAY_RANGE is not 'first-last': {text!r}")


def _pid_alive(pid: int) -> bool:
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def _display_taken(number: int) -> bool:
    """Whether an X server (ours or anybody's) holds the display, read as Xvfb reads it."""
    lock = f"/tmp/.X{number}-lock"
    try:
        with open(lock) as f:
            pid = int(f.read().strip() or 0)
        if pid and _pid_alive(pid):
            return True
    except (FileNotFoundError, ValueError):
        pass
    return os.path.exists(f"/tmp/.X11-unix/X{number}")


class Session:
    """One display with its window manager (and, when asked, the accessibility bus)."""

    def __init__(self, accessibility: bool = False, window_manager: bool = True):
        self.accessibility = accessibility
        self.window_manager = window_manager
        self.display = ""
        self.apps: list[App] = []
        self._processes: list[subprocess.Popen] = []
        self._lock_file = None
        self._temp = tempfile.mkdtemp(prefix="e2e-")
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self._temp, "runtime")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        # A home of its own: the toolkit keeps settings there (the file dialog's last folder),
        # which must neither leak between tests nor touch the user's.
        self.env["HOME"] = os.path.join(self._temp, "home")
        os.makedirs(self.env["HOME"])
        for variable in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            self.env.pop(variable, None)
        self._registry = None

    # ----- start and stop

    def __enter__(self) -> "Session":
        require_tools("Xvfb", "xdotool", "xwininfo", "xwd")
        if self.window_manager:
            require_tools("openbox")
        try:
            self._start_display()
            if self.window_manager:
                self._start_window_manager()
            if self.accessibility:
                self._start_accessibility()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _spawn(self, argv: list[str], log_name: str, env=None, cwd=None) -> subprocess.Popen:
        log = open(os.path.join(self._temp, log_name), "ab")
        process = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, env=env or self.env,
                                   cwd=cwd, start_new_session=True)
        log.close()
        self._processes.append(process)
        return process

    def _start_display(self) -> None:
        # A lock of our own per display number keeps two sessions of this harness apart even in
        # the moment before their servers have taken the display; the server's own lock file
        # and socket keep us off displays that anybody else uses.
        for number in _display_range():
            lock = open(f"/tmp/.e2e-display-{number}.lock", "a")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                lock.close()
                continue
            if _display_taken(number):
                lock.close()
                continue
            server = self._spawn(["Xvfb", f":{number}", "-screen", "0",
                                  f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp",
                                  "-noreset"], f"xvfb-{number}.log")
            self.env["DISPLAY"] = f":{number}"
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and server.poll() is None:
                if os.path.exists(f"/tmp/.X11-unix/X{number}") and self._run_quiet(
                        ["xdotool", "getdisplaygeometry"]):
                    self.display = f":{number}"
                    self._lock_file = lock
                    os.environ["DISPLAY"] = self.display
                    return
                time.sleep(0.05)
            self._stop(server)
            lock.close()
        raise Skip(f"no free display in {os.environ.get('E2E_DISPLAY_RANGE', DEFAULT_DISPLAY_RANGE)}"
                   " where Xvfb starts")

    def _start_window_manager(self) -> None:
        config = os.path.join(self._temp, "openbox-rc.xml")
        with open(config, "w") as f:
            f.write(_OPENBOX_CONFIG)
        wm = self._spawn(["openbox", "--sm-disable", "--config-file", config], "openbox.log")
        ok = self.wait_until(lambda: wm.poll() is None and "_NET_SUPPORTING_WM_CHECK(WINDOW)"
                             in self._output(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                             timeout=10)
        if not ok:
            raise Skip("the window manager openbox did not start")

    def _start_accessibility(self) -> None:
        require_tools("dbus-daemon")
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                     "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.access(p, os.X_OK)), None)
        if launcher is None:
            raise Skip("at-spi2-core is not installed")
        try:
            import pyatspi  # noqa: F401  (only to know it is there)
        except ImportError:
            raise Skip("python3-pyatspi is not installed")
        address_file = os.path.join(self._temp, "bus-address")
        with open(address_file, "w") as out:
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   stdout=out, stderr=subprocess.DEVNULL, env=self.env,
                                   start_new_session=True)
        self._processes.append(bus)
        check(self.wait_until(lambda: os.path.getsize(address_file) > 0, timeout=10),
              "the session message bus did not start")
        with open(address_file) as f:
            address = f.readline().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        self._spawn([launcher, "--launch-immediately"], "at-spi.log")
        self.env["QT_ACCESSIBILITY"] = "1"
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        time.sleep(0.3)

    def close(self) -> None:
        for process in reversed(self._processes):
            self._stop(process)
        self._processes.clear()
        if self._lock_file is not None:
            self._lock_file.close()
            self._lock_file = None
        shutil.rmtree(self._temp, ignore_errors=True)

    @staticmethod
    def _stop(process: subprocess.Popen) -> None:
        if process.poll() is not None:
            return
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=3)

    # ----- helpers

    def _run_quiet(self, argv: list[str]) -> bool:
        return subprocess.run(argv, env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def _output(self, argv: list[str], timeout: float = 10) -> str:
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        return result.stdout

    def xdotool(self, *args: str) -> str:
        """Runs xdotool on this display and returns what it printed."""
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                text=True, timeout=30)
        check(result.returncode == 0 or "search" in args,
              f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout

    @staticmethod
    def wait_until(predicate: Callable[[], object], timeout: float = 5,
                   interval: float = 0.05) -> object:
        """Polls predicate until it gives a true value (returned) or timeout seconds pass
        (returns the last, false value)."""
        deadline = time.monotonic() + timeout
        while True:
            value = predicate()
            if value or time.monotonic() >= deadline:
                return value
            time.sleep(interval)

    def workdir(self, standard_card: bool = True) -> str:
        """A fresh working folder, with Data/Land1/Edit1.bmp when standard_card is set."""
        folder = tempfile.mkdtemp(prefix="work-", dir=self._temp)
        if standard_card:
            target = os.path.join(folder, "Data", "Land1")
            os.makedirs(target)
            shutil.copy(standard_card_path(), target)
        return folder

    @property
    def temp(self) -> str:
        """A folder that lives as long as the session."""
        return self._temp

    # ----- programs

    def start(self, program: str, cwd: Optional[str] = None, args: Iterable[str] = (),
              env: Optional[dict] = None, maximised: Optional[bool] = None,
              timeout: float = 20) -> App:
        """Starts a program and waits for its window to be shown; for Pintora (or with
        maximised=True) until the window is maximised, which it is once uncovered."""
        path = program_path(program)
        name = os.path.basename(path)
        if maximised is None:
            maximised = name == "Pintora"
        environment = dict(self.env)
        environment["QT_QPA_PLATFORM"] = "xcb"
        environment.update(env or {})
        log_name = f"{name}-{len(self.apps)}.log"
        process = self._spawn([path, *args], log_name, env=environment,
                              cwd=cwd or self.workdir())
        app = App(name, process, 0, os.path.join(self._temp, log_name))

        def shown():
            check(process.poll() is None,
                  f"{name} ended with {process.returncode} before its window was shown:\n"
                  f"{app.log()}")
            ids = self.xdotool("search", "--onlyvisible", "--pid", process.pid).split()
            return [int(i) for i in ids]

        windows = self.wait_until(shown, timeout=timeout)
        check(windows, f"{name} showed no window within {timeout} s:\n{app.log()}")
        app.window = max(windows, key=lambda w: window_box(w).width * window_box(w).height)
        if maximised:
            check(self.wait_until(lambda: self.is_maximised(app.window), timeout=timeout),
                  f"{name}'s window was not maximised within {timeout} s")
        self.activate(app.window)
        self.settle()
        self.apps.append(app)
        return app

    def is_maximised(self, window: int) -> bool:
        state = self._output(["xprop", "-id", str(window), "_NET_WM_STATE"])
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def activate(self, window: int) -> None:
        self.xdotool("windowactivate", "--sync", window)

    def active_window(self) -> int:
        out = self.xdotool("getactivewindow").strip()
        return int(out) if out else 0

    def find_windows(self, name: str = "", pid: Optional[int] = None) -> list[int]:
        """Visible windows whose title matches the regular expression name."""
        args = ["search", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", pid]
        if name:
            args += ["--name", name]
        else:
            args += ["--name", "."]
        return [int(w) for w in self.xdotool(*args).split()]

    def wait_window(self, name: str, timeout: float = 10) -> int:
        """Waits for a visible window whose title matches name (a dialog, a box)."""
        found = self.wait_until(lambda: self.find_windows(name), timeout=timeout)
        check(found, f"no window titled {name!r} within {timeout} s")
        return found[-1]

    def wait_window_gone(self, window: int, timeout: float = 10) -> None:
        check(self.wait_until(lambda: window not in self.find_windows(), timeout=timeout),
              f"window {window} is still shown after {timeout} s")

    def window_title(self, window: int) -> str:
        return self.xdotool("getwindowname", window).rstrip("\n")

    def settle(self, quiet: float = 0.3, timeout: float = 5) -> None:
        """Waits until the screen has not changed for quiet seconds (the programs redraw on
        timers, so a screen that stops changing has taken the last input)."""
        last = self.screenshot().tobytes()
        still_since = time.monotonic()
        deadline = still_since + timeout
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.screenshot().tobytes()
            if now != last:
                last, still_since = now, time.monotonic()
            elif time.monotonic() - still_since >= quiet:
                return

    # ----- input (real X events only)

    def key(self, *keys: str, delay_ms: int = 30) -> None:
        """Presses and releases each key (xdotool names: "alt+f", "Return", "ctrl+z")."""
        self.xdotool("key", "--delay", delay_ms, *keys)

    def type(self, text: str, delay_ms: int = 20) -> None:
        """Types text as key strokes."""
        self.xdotool("type", "--delay", delay_ms, text)

    def menu(self, letter: str) -> None:
        """Opens a menu of the menu bar by its letter (Alt+letter)."""
        self.key(f"alt+{letter}")

    def move(self, x: int, y: int) -> None:
        # Not "--sync": it waits for a motion that never comes when the pointer is already there
        # or grabbed. The X server takes the events in order, so later input still follows.
        self.xdotool("mousemove", x, y)

    def click(self, x: int, y: int, button: int = 1, repeat: int = 1) -> None:
        self.move(x, y)
        self.xdotool("click", "--repeat", repeat, button)

    def press(self, x: int, y: int, button: int = 1) -> None:
        self.move(x, y)
        self.xdotool("mousedown", button)

    def release(self, x: int, y: int, button: int = 1) -> None:
        self.move(x, y)
        self.xdotool("mouseup", button)

    def drag(self, start: tuple[int, int], end: tuple[int, int], button: int = 1,
             steps: int = 8) -> None:
        """Presses at start, moves in steps with the button held, releases at end."""
        self.press(*start, button=button)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.01)
        self.release(*end, button=button)

    def drag_between_windows(self, start: tuple[int, int], end: tuple[int, int],
                             lift: tuple[int, int] = (6, 4)) -> None:
        """A drag from one window to another at a hand's pace: presses at start, moves three
        steps of lift past the drag distance, then on to end in 16 steps, a little past it and
        back, releasing there after a pause in which the target answers the drag."""
        self.press(*start)
        for i in range(1, 4):
            self.move(start[0] + lift[0] * i, start[1] + lift[1] * i)
            time.sleep(0.1)
        steps = 16
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.05)
        self.move(end[0] + 3, end[1] + 2)
        time.sleep(0.3)
        self.release(*end)

    # ----- reading from outside

    def screenshot(self, window: Optional[int] = None) -> Image.Image:
        """The screen (or one window) as an RGB image. Read with ImageMagick's import, which
        reads each window on its own: a plain dump of the root window (xwd -root) leaves
        windows of another visual black, as the toolkit's file dialog is here. Falls back to
        xwd where import is missing."""
        if shutil.which("import"):
            data = subprocess.run(["import", "-window", str(window) if window else "root",
                                   "-depth", "8", "ppm:-"], env=self.env, capture_output=True,
                                  check=True, timeout=10).stdout
            return Image.open(io.BytesIO(data)).convert("RGB")
        target = ["-id", str(window)] if window else ["-root"]
        data = subprocess.run(["xwd", "-silent", *target], env=self.env, capture_output=True,
                              check=True, timeout=10).stdout
        return xwd_to_image(data)

    def save_screenshot(self, path: str) -> str:
        self.screenshot().save(path)
        return path

    def locate(self, needle: Image.Image, timeout: float = 0,
               within: Optional[Box] = None) -> Box:
        """Where needle appears exactly on the screen; waits up to timeout seconds."""
        found = self.wait_until(lambda: locate(self.screenshot(), needle, within), timeout)
        check(found, f"the {needle.width} x {needle.height} picture is not on the screen")
        return found

    def clipboard_targets(self, selection: str = "clipboard") -> list[str]:
        require_tools("xclip")
        return self._output(["xclip", "-selection", selection, "-t", "TARGETS", "-o"]).split()

    def clipboard_get(self, target: str = "image/png", selection: str = "clipboard") -> bytes:
        """The clipboard's content in the given target (bytes; empty when not offered)."""
        require_tools("xclip")
        result = subprocess.run(["xclip", "-selection", selection, "-t", target, "-o"],
                                env=self.env, capture_output=True, timeout=10)
        return result.stdout if result.returncode == 0 else b""

    def clipboard_set(self, data: bytes, target: str = "image/png",
                      selection: str = "clipboard") -> None:
        """Offers data on the clipboard in the given target, as another program would; xclip
        serves it until somebody else takes the clipboard or the session ends."""
        require_tools("xclip")
        path = os.path.join(self._temp, f"clip-{len(self._processes)}")
        with open(path, "wb") as f:
            f.write(data)
        self._spawn(["xclip", "-quiet", "-selection", selection, "-t", target, "-i", path],
                    "xclip.log")
        check(self.wait_until(lambda: target in self.clipboard_targets(selection), timeout=5),
              f"xclip did not offer {target}")

    # ----- the accessibility tree

    def accessible(self, role: str, name, app: Optional[str] = None, timeout: float = 10):
        """The first accessible object with the role (as pyatspi names it: "push button",
        "text", "status bar", "label", "menu item") and the name (a text, or a function that
        takes the name and says whether it fits), in the program app (its accessible name) or in
        any program; waits up to timeout seconds."""
        fits = name if callable(name) else (lambda text: text == name)
        check(self.accessibility, "the session was started without the accessibility bus")
        import pyatspi

        def find():
            try:
                return search()
            except Exception:  # the tree may change while it is read; try again
                return None

        def search():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                program = desktop.getChildAtIndex(index)
                if program is None or (app and program.name != app):
                    continue
                hit = pyatspi.findDescendant(
                    program, lambda o: o is not None and o.getRoleName() == role and
                    fits(o.name))
                if hit is not None:
                    return hit
            return None

        found = self.wait_until(find, timeout=timeout, interval=0.2)
        check(found is not None, f"no accessible {role} named {name!r}")
        return found

    @staticmethod
    def accessible_box(obj) -> Box:
        """Where an accessible object lies on the screen."""
        import pyatspi
        extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return Box(extents.x, extents.y, extents.width, extents.height)

    @staticmethod
    def accessible_text(obj) -> str:
        text = obj.queryText()
        return text.getText(0, text.characterCount)

    @staticmethod
    def answered_text(obj) -> str:
        """The object's text; empty while its program gives the accessibility bus no answer (a
        program held up by a paste)."""
        try:
            return Session.accessible_text(obj)
        except Exception:
            return ""


def artifacts_dir() -> str:
    folder = os.environ.get("E2E_ARTIFACTS") or os.path.join(build_dir(), "e2e-artifacts")
    os.makedirs(folder, exist_ok=True)
    return folder


def main(test: Callable[[Session], None], accessibility: bool = False,
         window_manager: bool = True) -> None:
    """Runs test(session) and exits 0 (passed), 1 (failed) or 77 (skipped). Without the window
    manager the display is bare (for a nested compositor that takes the whole screen)."""
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    session = None
    try:
        build_dir()
        with Session(accessibility=accessibility, window_manager=window_manager) as session:
            try:
                test(session)
            except Skip:
                # A tool the test needs only once it runs (a compositor) is missing: one line.
                raise
            except Exception:
                _report_failure(session, name)
                raise
    except Skip as reason:
        print(f"SKIP: {reason}")
        sys.exit(77)
    except Failure as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
    except Exception:
        traceback.print_exc()
        sys.exit(1)
    print(f"PASSED: {name}")
    sys.exit(0)


def _report_failure(session: Session, name: str) -> None:
    with contextlib.suppress(Exception):
        path = session.save_screenshot(os.path.join(artifacts_dir(), f"{name}.png"))
        print(f"screenshot at failure: {path}")
    for app in session.apps:
        with contextlib.suppress(Exception):
            log = app.log().strip()
            if log:
                print(f"--- output of {app.name}\n{log[-4000:]}")


# Openbox as a desktop would run it, with new windows focused and a click focusing a window, but
# with no key bindings of its own, so that every key reaches the programs.
_OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse>
    <context name="Client"><mousebind button="Left" action="Press"><action name="Focus"/>
      <action name="Raise"/></mousebind></context>
    <context name="Titlebar"><mousebind button="Left" action="Press"><action name="Focus"/>
      <action name="Raise"/></mousebind></context>
  </mouse>
</openbox_config>
"""
