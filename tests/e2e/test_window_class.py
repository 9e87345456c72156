"""On X, every window of both programs carries the id of the program's desktop entry as the
class of its WM_CLASS, which is what the entry's StartupWMClass names, so a shell finds the menu
entry, icon and name for the window: the main windows, and a message box the editor shows (the
standard card missing from the working folder) and the toolkit's own file dialog. The instance
part stays the command's name, and
the titles stay the programs' own."""

import os
import subprocess

import e2e

PACKAGING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging")

# Program, its desktop entry's id, its main window's title.
PROGRAMS = [
    ("Pintora", "org.vellmoor.Pintora", "Vellmoor Orvane Editor 02"),
    ("Keyvane", "org.vellmoor.Keyvane", "Keyvane"),
]


def window_class(s: e2e.Session, window: int) -> list[str]:
    out = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], env=s.env,
                         capture_output=True, text=True, check=True).stdout
    _, _, value = out.partition("=")
    return [part.strip().strip('"') for part in value.split(",")]


def startup_class(desktop_id: str) -> str:
    with open(os.path.join(PACKAGING, f"{desktop_id}.desktop")) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key == "StartupWMClass":
                return value
    return ""


def check_class(s: e2e.Session, name: str, desktop_id: str, what: str, window: int) -> None:
    found = window_class(s, window)
    e2e.check(found == [name, desktop_id],
              f"{name}'s {what} has the WM_CLASS {found}, not {[name, desktop_id]}")


def test(s: e2e.Session) -> None:
    e2e.require_tools("xprop")
    for name, desktop_id, title in PROGRAMS:
        e2e.check(startup_class(desktop_id) == desktop_id,
                  f"{desktop_id}.desktop names the class {startup_class(desktop_id)!r}")
        # The editor without Data/ in its working folder: the load of the standard card fails
        # with a message box.
        app = s.start(name, cwd=s.workdir(standard_card=False))
        e2e.check(s.window_title(app.window) == title,
                  f"{name}'s window is titled {s.window_title(app.window)!r}")
        expect_class = lambda what, window: check_class(s, name, desktop_id, what, window)
        expect_class("main window", app.window)
        if name == "Pintora":
            box = s.wait_window("^Pintora$")
            expect_class("message box", box)
            s.activate(box)
            s.key("Return")
            s.wait_window_gone(box)
            s.activate(app.window)
            s.key("alt+f", "o")
            expect_class("file dialog", s.wait_window("Öffnen"))
        app.process.terminate()
        app.process.wait(timeout=10)


if __name__ == "__main__":
    e2e.main(test)
