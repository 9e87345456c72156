"""The programs as Wayland clients of Debian's weston, for the end-to-end tests.

    compositor = e2e_wayland.Compositor(s, nested=True)
    app = compositor.start("Pintora", cwd=s.workdir())
    view = compositor.view(app)          # what weston knows of the window: app_id, title, place

weston runs with its debug protocol (--debug), and what it knows of the windows is read from its
scene graph (weston-debug scene-graph): each top-level window with its client's process, its
title, its app_id and where it lies. The programs run with the toolkit's Wayland platform and
without DISPLAY, so nothing of theirs goes through X.

weston runs in one of two ways:
- headless (headless-backend.so): no screen and no input devices; for what needs no input.
- nested in the session's display (x11-backend.so, on a session without a window manager): its
  output is one X window at the top left of the screen. Real X input (xdotool) on that window
  reaches the clients as Wayland pointer and keyboard events, and a screenshot of the screen is
  what weston drew. weston takes the pointer's motion inside its window as relative motion and
  its place only when the pointer enters the window, so the window leaves a strip of the screen
  free below it, and every press starts with the pointer entering from there (enter()). The headless backend has no seat at all, and Debian ships neither weston's test plugin
  nor another way to inject input, so this is how real input reaches a Wayland client here.

A test skips (one line) where weston, weston-debug or the toolkit's Wayland plugin is missing.
"""

from __future__ import annotations

import glob
import os
import re
import shutil
import subprocess
import time
from dataclasses import dataclass
from typing import Iterable, Optional

import e2e

# How weston names a top-level window in its scene graph: "View 0 (role xdg_toplevel, PID 42,
# surface ID 7, top-level window 'Keyvane' of org.vellmoor.Keyvane, 0x55e266154c10):", followed
# by its place on the line "position: (x1, y1) -> (x2, y2)".
_VIEW = re.compile(r"View \d+ \(role xdg_toplevel, PID (?P<pid>\d+), surface ID \d+, "
                   r"top-level window(?: '(?P<title>.*?)')?(?: of (?P<app_id>[^,\s]+))?, 0x")
# The rows of the screen below weston's window, where the pointer waits to enter it.
OUTSIDE_STRIP = 24
_POSITION = re.compile(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")


@dataclass
class View:
    """A top-level window as the compositor sees it."""

    pid: int
    title: str
    app_id: str
    box: e2e.Box


def _toolkit_has_wayland() -> bool:
    patterns = ["/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so",
                "/usr/lib/qt6/plugins/platforms/libqwayland-generic.so"]
    if os.environ.get("QT_PLUGIN_PATH"):
        patterns.append(os.path.join(os.environ["QT_PLUGIN_PATH"], "platforms",
                                     "libqwayland-generic.so"))
    return any(glob.glob(pattern) for pattern in patterns)


class Compositor:
    """One weston for the session, stopped with it."""

    def __init__(self, session: e2e.Session, nested: bool):
        for tool in ("weston", "weston-debug"):
            if shutil.which(tool) is None:
                raise e2e.Skip(f"{tool} is not installed (Debian's weston)")
        if not _toolkit_has_wayland():
            raise e2e.Skip("the toolkit's Wayland plugin is not installed (qt6-wayland)")
        self.session = session
        self.nested = nested
        self.socket = "wayland-e2e"
        self.env = dict(session.env)
        self.env["WAYLAND_DISPLAY"] = self.socket
        backend = "x11-backend.so" if nested else "headless-backend.so"
        self.height = e2e.SCREEN_HEIGHT - (OUTSIDE_STRIP if nested else 0)
        argv = ["weston", f"--backend={backend}", f"--socket={self.socket}", "--debug",
                "--no-config", "--idle-time=0", "--use-pixman",
                f"--width={e2e.SCREEN_WIDTH}", f"--height={self.height}"]
        self.process = session._spawn(argv, "weston.log", env=session.env)
        socket = os.path.join(session.env["XDG_RUNTIME_DIR"], self.socket)
        ready = session.wait_until(
            lambda: self.process.poll() is None and os.path.exists(socket) and
            "scene-graph" in self._debug("-l"), timeout=15)
        e2e.check(ready, f"weston did not start:\n{self.log()}")
        if nested:
            self._enter_output()

    def log(self) -> str:
        with open(os.path.join(self.session.temp, "weston.log"), errors="replace") as f:
            return f.read()

    def _debug(self, *args: str) -> str:
        result = subprocess.run(["weston-debug", *args], env=self.env, capture_output=True,
                                text=True, timeout=10)
        # weston-debug lists the streams on standard error.
        return result.stdout + result.stderr

    def _enter_output(self) -> None:
        """Waits for weston's X window to be shown and puts the pointer into it."""
        s = self.session
        e2e.check(s.wait_until(lambda: s.xdotool("search", "--onlyvisible", "--class",
                                                 "Weston Compositor").split(), timeout=10),
                  "weston's output window was not shown")
        self.park()

    # ----- input (nested only)

    def enter(self, x: int, y: int) -> None:
        """Moves the pointer out of weston's window and back in at (x, y): weston then has the
        pointer exactly where X has it."""
        e2e.check(self.nested, "a headless weston has no input")
        e2e.check(0 <= x < e2e.SCREEN_WIDTH and 0 <= y < self.height,
                  f"({x}, {y}) is outside weston's output")
        self.session.move(e2e.SCREEN_WIDTH // 2, self.height + OUTSIDE_STRIP // 2)
        time.sleep(0.05)
        self.session.move(x, y)
        time.sleep(0.05)

    def park(self) -> None:
        """Puts the pointer in the bottom right corner of the output: weston draws the pointer
        into its output, and there it covers nothing the tests read."""
        self.enter(e2e.SCREEN_WIDTH - 2, self.height - 2)

    def drag(self, start: tuple[int, int], end: tuple[int, int], button: int = 1) -> None:
        self.enter(*start)
        self.session.drag(start, end, button=button)
        self.park()

    def click(self, x: int, y: int, button: int = 1) -> None:
        self.enter(x, y)
        self.session.click(x, y, button=button)
        self.park()

    # ----- the programs

    def start(self, program: str, cwd: Optional[str] = None, args: Iterable[str] = (),
              timeout: float = 20) -> e2e.App:
        """Starts a program as a Wayland client and waits until the compositor shows a
        top-level window of it."""
        s = self.session
        path = e2e.program_path(program)
        name = os.path.basename(path)
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "wayland"
        env.pop("DISPLAY", None)
        log_name = f"{name}-wayland-{len(s.apps)}.log"
        process = s._spawn([path, *args], log_name, env=env, cwd=cwd or s.workdir())
        app = e2e.App(name, process, 0, os.path.join(s.temp, log_name))
        s.apps.append(app)

        def shown():
            e2e.check(process.poll() is None,
                      f"{name} ended with {process.returncode} before its window was shown:\n"
                      f"{app.log()}")
            return self.views(process.pid)

        e2e.check(s.wait_until(shown, timeout=timeout, interval=0.2),
                  f"{name} showed no window on weston within {timeout} s:\n{app.log()}")
        return app

    def views(self, pid: Optional[int] = None) -> list[View]:
        """The top-level windows weston shows (of one process)."""
        lines = self._debug("scene-graph").splitlines()
        found = []
        for index, line in enumerate(lines):
            match = _VIEW.search(line)
            if match is None:
                continue
            place = next((_POSITION.search(following) for following in lines[index + 1:index + 3]
                          if _POSITION.search(following)), None)
            box = e2e.Box(0, 0, 0, 0)
            if place is not None:
                x1, y1, x2, y2 = map(int, place.groups())
                box = e2e.Box(x1, y1, x2 - x1, y2 - y1)
            view = View(int(match["pid"]), match["title"] or "", match["app_id"] or "", box)
            if pid is None or view.pid == pid:
                found.append(view)
        return found

    def view(self, app: e2e.App, title: Optional[str] = None, timeout: float = 10) -> View:
        """The program's top-level window (the one with the title, when given)."""
        def find():
            views = [v for v in self.views(app.process.pid) if title is None or v.title == title]
            return max(views, key=lambda v: v.box.width * v.box.height) if views else None

        found = self.session.wait_until(find, timeout=timeout, interval=0.2)
        titles = [v.title for v in self.views(app.process.pid)]
        e2e.check(found is not None, f"{app.name} shows no window titled {title!r}: {titles}")
        return found
