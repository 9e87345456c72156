"""Both programs as Wayland clients of a headless weston: each starts and shows its window, and
the compositor knows the window by the id of the program's desktop entry (its app_id), the way a
shell finds the menu entry, icon and name for it, under the program's own window title."""

import os
import time

import e2e
import e2e_wayland

PACKAGING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging")

# Program, its desktop entry's id, its main window's title.
PROGRAMS = [
    ("Pintora", "org.vellmoor.Pintora", "Vellmoor Orvane Editor 02"),
    ("Keyvane", "org.vellmoor.Keyvane", "Keyvane"),
]


def test(s: e2e.Session) -> None:
    compositor = e2e_wayland.Compositor(s, nested=False)
    apps = [(compositor.start(name, cwd=s.workdir()), desktop_id, title)
            for name, desktop_id, title in PROGRAMS]
    for app, desktop_id, title in apps:
        e2e.check(os.path.exists(os.path.join(PACKAGING, f"{desktop_id}.desktop")),
                  f"there is no desktop entry {desktop_id}.desktop")
        view = compositor.view(app, title)
        e2e.check(view.app_id == desktop_id,
                  f"{app.name}'s window has the app_id {view.app_id!r}, not {desktop_id!r}")
        e2e.check(view.box.width > 0 and view.box.height > 0,
                  f"{app.name}'s window takes no room: {view.box}")
    # Pintora uncovers and maximises its window a second after start; both still run after it.
    time.sleep(2)
    for app, desktop_id, title in apps:
        e2e.check(app.running(), f"{app.name} ended under Wayland:\n{app.log()}")
        e2e.check(compositor.view(app, title).app_id == desktop_id,
                  f"{app.name}'s window lost its app_id")


if __name__ == "__main__":
    e2e.main(test, window_manager=False)
