"""Keyvane's window has a single fixed border with a system menu and a minimise box only: the
window manager is told so (motif hints without resizing or maximising, a fixed size), offers
neither (its allowed actions), and nothing a user or another program asks of it maximises,
fills the screen with or resizes the window, while minimising still works. Pintora's sizeable
window with its maximise box takes the same requests, which shows they are the working ones.
Read from outside with xprop and xwininfo; requests through wmctrl, xdotool and the window
manager's own mouse bindings."""

import os
import re
import time

import e2e

MOTIF_RESIZE, MOTIF_MOVE, MOTIF_MINIMIZE, MOTIF_MAXIMIZE, MOTIF_CLOSE = 2, 4, 8, 16, 32
DECOR_BORDER, DECOR_RESIZE_HANDLE, DECOR_TITLE, DECOR_MENU, DECOR_MINIMIZE, DECOR_MAXIMIZE = (
    2, 4, 8, 16, 32, 64)
STOCK_OPENBOX_CONFIG = "/etc/xdg/openbox/rc.xml"


def prop(s: e2e.Session, window: int, name: str) -> str:
    return s._output(["xprop", "-id", str(window), name])


def state(s: e2e.Session, window: int) -> str:
    return prop(s, window, "_NET_WM_STATE")


def wmctrl(s: e2e.Session, window: int, *args: str) -> None:
    s._output(["wmctrl", "-i", "-r", str(window), *args])


def frame_of(window: int) -> e2e.Box:
    """The window's size and place, with the state the window manager reports."""
    return e2e.window_box(window)


def check_unchanged(s: e2e.Session, window: int, before: e2e.Box, what: str) -> None:
    # Give the window manager time to act (and the program to hand a refused state back).
    time.sleep(0.6)
    settled = s.wait_until(lambda: frame_of(window) == before and not re.search(
        r"MAXIMIZED|FULLSCREEN", state(s, window)), timeout=3)
    e2e.check(settled, f"{what} changed Keyvane's window: now {frame_of(window)}, "
              f"state {state(s, window).strip()!r}, was {before}")


def test(s: e2e.Session) -> None:
    e2e.require_tools("wmctrl", "xprop")
    app = s.start("Keyvane")
    window = app.window
    before = frame_of(window)
    e2e.check((before.width, before.height) == (476, 344), f"the client area is {before}")

    # What the window manager is told.
    motif = re.findall(r"0x[0-9a-f]+", prop(s, window, "_MOTIF_WM_HINTS"))
    e2e.check(len(motif) >= 3, f"no motif hints: {motif}")
    flags, functions, decorations = (int(v, 16) for v in motif[:3])
    e2e.check(flags & 3 == 3, f"the motif hints give no functions or decorations: {motif}")
    e2e.check(functions == MOTIF_MOVE | MOTIF_MINIMIZE | MOTIF_CLOSE,
              f"the window offers the functions {functions:#x}, not move, minimise and close")
    e2e.check(decorations == DECOR_BORDER | DECOR_TITLE | DECOR_MENU | DECOR_MINIMIZE,
              f"the window asks for the decorations {decorations:#x}")
    hints = prop(s, window, "WM_NORMAL_HINTS")
    e2e.check("minimum size: 476 by 344" in hints and "maximum size: 476 by 344" in hints,
              f"the size is not fixed: {hints}")
    allowed = prop(s, window, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("MINIMIZE", "CLOSE", "MOVE"):
        e2e.check(f"_NET_WM_ACTION_{action}" in allowed, f"the window manager offers no {action}")
    for action in ("RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"):
        e2e.check(f"_NET_WM_ACTION_{action}," not in allowed + ",",
                  f"the window manager offers {action}: {allowed}")

    # What is asked of it.
    wmctrl(s, window, "-b", "add,maximized_vert,maximized_horz")
    check_unchanged(s, window, before, "the window manager's maximise")
    wmctrl(s, window, "-b", "add,fullscreen")
    check_unchanged(s, window, before, "full screen")
    s.xdotool("windowsize", window, 800, 600)
    check_unchanged(s, window, before, "a resize by another program")
    wmctrl(s, window, "-e", "0,-1,-1,900,700")
    check_unchanged(s, window, before, "a resize by the window manager")

    # The window manager's own bindings: a double click on the title bar maximises, Alt with
    # the right button dragged resizes.
    if os.path.exists(STOCK_OPENBOX_CONFIG):
        s._spawn(["openbox", "--replace", "--sm-disable", "--config-file", STOCK_OPENBOX_CONFIG],
                 "openbox-stock.log")
        time.sleep(1)
        s.activate(window)
        before = frame_of(window)
        s.click(before.left + before.width // 2, before.top - 8, repeat=2)
        check_unchanged(s, window, before, "a double click on the title bar")
        s.xdotool("keydown", "alt")
        s.drag(before.at(400, 300), before.at(600, 450), button=3)
        s.xdotool("keyup", "alt")
        check_unchanged(s, window, before, "Alt and a right-button drag")

    # Minimising is allowed.
    s.xdotool("windowminimize", window)
    e2e.check(s.wait_until(lambda: "_NET_WM_STATE_HIDDEN" in state(s, window), timeout=3),
              "the window did not minimise")
    s.activate(window)

    # The same requests act on a sizeable window with a maximise box.
    editor = s.start("Pintora", cwd=s.workdir())
    e2e.check(s.is_maximised(editor.window), "Pintora's window is not maximised")
    wmctrl(s, editor.window, "-b", "remove,maximized_vert,maximized_horz")
    e2e.check(s.wait_until(lambda: not s.is_maximised(editor.window), timeout=3),
              "Pintora's window was not restored")
    time.sleep(0.5)
    s.xdotool("windowsize", editor.window, 700, 500)
    e2e.check(s.wait_until(lambda: (frame_of(editor.window).width,
                                    frame_of(editor.window).height) == (700, 500), timeout=3),
              f"Pintora's window was not resized: {frame_of(editor.window)}")
    wmctrl(s, editor.window, "-b", "add,maximized_vert,maximized_horz")
    e2e.check(s.wait_until(lambda: s.is_maximised(editor.window), timeout=3),
              "Pintora's window was not maximised by the window manager")
    if os.path.exists(STOCK_OPENBOX_CONFIG):
        box = frame_of(editor.window)
        s.click(box.left + box.width // 2, box.top - 8, repeat=2)
        e2e.check(s.wait_until(lambda: not s.is_maximised(editor.window), timeout=3),
                  "a double click on Pintora's title bar did not restore it")


if __name__ == "__main__":
    e2e.main(test)
