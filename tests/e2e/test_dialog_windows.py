"""Message boxes and dialogs are dialog windows of the window they were opened from: the window
manager is told their type (dialog), their owner (WM_TRANSIENT_FOR the main window) and that
they have no minimise or maximise box and, but for the file dialog, a size of their own (motif
hints); it offers neither maximising nor resizing for those of a fixed size. So does an error
box that a timer shows while another program is in front. A box or dialog that the window
manager or another program maximises or fills the screen with hands that state back at once,
the resizable file dialog too. The main window, which has both boxes, shows that the checks
can fail. Read from outside with xprop and xwininfo; requests through wmctrl, xdotool and
a double click on the file dialog's title bar.

Openbox offers minimising to every window of the dialog type, whatever its motif hints say,
and draws a (greyed) maximise box on those it will not maximise; minimising a box there takes
the whole program along, and both come back together, the box in front."""

from __future__ import annotations

import os
import re
import time

import e2e
import pintora

STOCK_OPENBOX_CONFIG = "/etc/xdg/openbox/rc.xml"
MOTIF_RESIZE, MOTIF_MINIMIZE, MOTIF_MAXIMIZE = 2, 8, 16
DECOR_RESIZE_HANDLE, DECOR_MINIMIZE, DECOR_MAXIMIZE = 4, 32, 64


def prop(s: e2e.Session, window: int, name: str) -> str:
    return s._output(["xprop", "-id", str(window), name])


def window_facts(s: e2e.Session, window: int) -> dict:
    types = re.findall(r"_NET_WM_WINDOW_TYPE_\w+", prop(s, window, "_NET_WM_WINDOW_TYPE"))
    owner = re.search(r"window id # (0x[0-9a-f]+)", prop(s, window, "WM_TRANSIENT_FOR"))
    motif = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", prop(s, window, "_MOTIF_WM_HINTS"))]
    allowed = re.findall(r"_NET_WM_ACTION_\w+", prop(s, window, "_NET_WM_ALLOWED_ACTIONS"))
    return {"type": types[0] if types else None,
            "owner": int(owner.group(1), 16) if owner else None,
            "functions": motif[1] if len(motif) >= 3 else None,
            "decorations": motif[2] if len(motif) >= 3 else None,
            "allowed": allowed}


def window_state(s: e2e.Session, window: int) -> str:
    return prop(s, window, "_NET_WM_STATE")


def iconic(s: e2e.Session, window: int) -> bool:
    return "Iconic" in prop(s, window, "WM_STATE")


def check_refuses_maximising(s: e2e.Session, window: int, what: str) -> None:
    """Maximised or full screen by the window manager, the window hands the state back and
    keeps its place and size."""
    before = e2e.window_box(window)
    for request in ("maximized_vert,maximized_horz", "fullscreen"):
        s._output(["wmctrl", "-i", "-r", str(window), "-b", f"add,{request}"])
        # Give the window manager time to act, and the program to hand the state back.
        time.sleep(0.6)
        kept = s.wait_until(lambda: e2e.window_box(window) == before and not re.search(
            r"MAXIMIZED|FULLSCREEN", window_state(s, window)), timeout=3)
        e2e.check(kept, f"{request} changed {what}: now {e2e.window_box(window)}, "
                  f"{window_state(s, window).strip()!r}, was {before}")


def check_minimised_with_owner(s: e2e.Session, window: int, main: int, what: str) -> None:
    """Minimised, the box takes the main window along; the main window brought back brings
    the box back in front of it."""
    s.xdotool("windowminimize", window)
    e2e.check(s.wait_until(lambda: iconic(s, window) and iconic(s, main), timeout=3),
              f"minimising {what} left the main window on screen "
              f"(box iconic {iconic(s, window)}, main window iconic {iconic(s, main)})")
    s._output(["wmctrl", "-i", "-a", str(main)])
    e2e.check(s.wait_until(lambda: not iconic(s, window) and not iconic(s, main)
                           and s.active_window() == window, timeout=3),
              f"the main window brought back left {what} behind (active {s.active_window()})")


def check_dialog(s: e2e.Session, window: int, main: int, what: str, fixed_size: bool) -> None:
    facts = window_facts(s, window)
    e2e.check(facts["type"] == "_NET_WM_WINDOW_TYPE_DIALOG", f"{what} is a {facts['type']}")
    e2e.check(facts["owner"] == main,
              f"{what} is transient for {facts['owner']}, not the main window {main}")
    e2e.check(facts["functions"] is not None, f"{what} gives the window manager no motif hints")
    e2e.check(facts["functions"] & (MOTIF_MINIMIZE | MOTIF_MAXIMIZE) == 0,
              f"{what} offers the functions {facts['functions']:#x}")
    e2e.check(facts["decorations"] & (DECOR_MINIMIZE | DECOR_MAXIMIZE) == 0,
              f"{what} asks for the decorations {facts['decorations']:#x}")
    # A box of a fixed size says so; the file dialog may be resized.
    resizable = bool(facts["functions"] & MOTIF_RESIZE), bool(
        facts["decorations"] & DECOR_RESIZE_HANDLE)
    e2e.check(resizable == (not fixed_size, not fixed_size),
              f"{what} offers resizing {resizable} (function, handle)")
    if fixed_size:
        for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_RESIZE"):
            e2e.check(action not in facts["allowed"],
                      f"the window manager offers {action} for {what}: {facts['allowed']}")


def open_menu(s: e2e.Session, ed: pintora.Editor, menu: str, item: str) -> None:
    """A menu of the bar and one of its items, both clicked where the screen reader sees
    them (the Color and Help menus have no access letter)."""
    ed.focus_card()
    entry = s.accessible("menu item", menu, app="Pintora")
    s.click(*s.accessible_box(entry).center)
    choice = s.accessible("menu item", item, app="Pintora")
    e2e.check(s.wait_until(lambda: s.accessible_box(choice).width > 0, timeout=5),
              f"the menu item {item!r} is not shown")
    s.click(*s.accessible_box(choice).center)


def test(s: e2e.Session) -> None:
    e2e.require_tools("xprop", "wmctrl")
    ed = pintora.Editor(s)
    main = ed.app.window

    # The main window is a normal window of its own, with both boxes.
    facts = window_facts(s, main)
    e2e.check(facts["type"] == "_NET_WM_WINDOW_TYPE_NORMAL" and facts["owner"] is None,
              f"the main window is {facts}")
    e2e.check(facts["functions"] & MOTIF_MAXIMIZE and facts["decorations"] & DECOR_MAXIMIZE,
              f"the main window has no maximise box: {facts}")
    for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                   "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"):
        e2e.check(action in facts["allowed"],
                  f"the window manager offers no {action} for the main window: {facts['allowed']}")
    # The same request that a box hands back fills the screen with the main window.
    s._output(["wmctrl", "-i", "-r", str(main), "-b", "add,fullscreen"])
    e2e.check(s.wait_until(lambda: "FULLSCREEN" in window_state(s, main), timeout=3),
              f"the main window did not fill the screen: {window_state(s, main).strip()!r}")
    s._output(["wmctrl", "-i", "-r", str(main), "-b", "remove,fullscreen"])
    e2e.check(s.wait_until(lambda: "FULLSCREEN" not in window_state(s, main), timeout=3),
              "the main window still fills the screen")

    # (menu, item, the window's title, fixed size, what the test calls it)
    cases = [
        ("Help", "About", "About: Vellmoor Orvane Editor", True, "the message box"),
        ("File", "New", "Bitmap Dimensions", True, 'the "Bitmap Dimensions" dialog'),
        ("File", "Open...", "Öffnen", False, "the file dialog"),
        ("Color", "Pen Color ref", "Farbe", True, "the colour dialog"),
    ]
    for menu, item, title, fixed_size, what in cases:
        open_menu(s, ed, menu, item)
        window = s.wait_window(title, timeout=5)
        s.settle(quiet=0.2)
        check_dialog(s, window, main, what, fixed_size)
        check_refuses_maximising(s, window, what)
        check_minimised_with_owner(s, window, main, what)
        s.key("Escape")
        s.wait_window_gone(window)

    # An error box of a timer that fires while another program's window is active belongs to
    # the main window too: New Card without the standard card, then Keyvane in front.
    other = s.start("Keyvane")
    os.remove(os.path.join(ed.cwd, "Data", "Land1", "Edit1.bmp"))
    s.activate(main)
    ed.choose("f", "New Card")
    s.activate(other.window)
    box = s.wait_window("^Pintora$", timeout=5)
    s.settle(quiet=0.2)
    check_dialog(s, box, main, "the error box of a timer", True)
    check_refuses_maximising(s, box, "the error box of a timer")
    s.activate(box)
    s.key("Return")
    s.wait_window_gone(box)

    # The window manager's own binding: a double click on the title bar maximises a resizable
    # window; the file dialog stays as it is.
    if os.path.exists(STOCK_OPENBOX_CONFIG):
        s._spawn(["openbox", "--replace", "--sm-disable", "--config-file", STOCK_OPENBOX_CONFIG],
                 "openbox-stock.log")
        time.sleep(1)
        open_menu(s, ed, "File", "Open...")
        window = s.wait_window("Öffnen", timeout=5)
        s.settle(quiet=0.2)
        before = e2e.window_box(window)
        s.click(before.left + before.width // 2, before.top - 8, repeat=2)
        time.sleep(0.6)
        e2e.check(s.wait_until(lambda: e2e.window_box(window) == before and "MAXIMIZED" not in
                               window_state(s, window), timeout=3),
                  f"a double click on its title bar maximised the file dialog: "
                  f"{e2e.window_box(window)}, {window_state(s, window).strip()!r}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
