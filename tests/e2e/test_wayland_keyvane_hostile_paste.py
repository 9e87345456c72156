"""Keyvane as a Wayland client pastes (Ctrl+V) while another Wayland program owns the clipboard
and never finishes its answer: it never writes, writes a byte every half second, or writes 1 KB
and stops. Each time the box takes keys again within 1.5 s and holds nothing of the paste, and
the test's ticks keep their schedule. A program that answers (wl-copy, or the owner serving a
text where wl-copy is missing) has its text pasted exactly, after the hostile ones.

weston is nested in the display, so that real keys reach Keyvane (see e2e_wayland.py).
"""

import os
import shutil
import subprocess
import time

import e2e
import e2e_wayland
from e2e_peers import read_line

OWNERS = ["silent", "trickle", "stall"]
RETURN_WITHIN = 1.5  # seconds from the paste to the next key's effect
FRIENDLY_TEXT = "\u00e9t\u00e9 caf\u00e9 words"


def owner_path() -> str:
    path = os.path.join(e2e.build_dir(), "tests", "e2e", "wayland_clipboard_owner")
    if not os.access(path, os.X_OK):
        raise e2e.Skip("wayland_clipboard_owner is not built (no Wayland headers)")
    return path


def test(s: e2e.Session) -> None:
    owner = owner_path()
    compositor = e2e_wayland.Compositor(s, nested=True)
    app = compositor.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    bar = s.accessible("progress bar", "Test progress", app="Keyvane")
    # The middle of the window lies in the box, below its text.
    window = compositor.view(app).box
    inside = (window.left + window.width // 2, window.top + window.height // 2)
    # The new window has the keyboard, as weston gives it to the window it has just shown.
    s.type("go")
    started = time.monotonic()
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=5),
              f"the first key did not start the test: the status reads {status.name!r}")
    expected = "go"
    timings = []
    for index, mode in enumerate(OWNERS):
        what = f"Ctrl+V with the {mode} owner"
        process = subprocess.Popen([owner, mode], env=compositor.env, stdout=subprocess.PIPE,
                                   text=True)
        try:
            e2e.check(read_line(process, 10) == "ready", f"{what}: the owner did not start")
            # The owner's window is gone; a click gives the keyboard back to Keyvane's box.
            e2e.check(s.wait_until(lambda: len(compositor.views()) == 1, timeout=5),
                      f"{what}: the owner's window stays: {compositor.views()}")
            compositor.click(*inside)
            letter = "abcdefghijklmnopqrstuvwxyz"[index]
            start = time.monotonic()
            s.key("ctrl+v", letter, delay_ms=5)
            taken = s.wait_until(lambda: s.answered_text(box).endswith(letter), timeout=10,
                                 interval=0.02)
            elapsed = time.monotonic() - start
            timings.append(f"{what}: {elapsed:.2f} s")
            e2e.check(taken, f"{what}: the key after the paste was never taken:\n{app.log()}")
            e2e.check(elapsed < RETURN_WITHIN,
                      f"{what}: the box took keys again only {elapsed:.2f} s after the paste")
            expected += letter
            text = s.accessible_text(box)
            e2e.check(text == expected, f"{what}: the box holds {text!r}, not {expected!r}")
            e2e.check(app.running(), f"{what}: Keyvane ended: {app.log()}")
        finally:
            process.kill()
            process.wait()
    print("\n".join(timings))

    # The waits neither delay nor lose ticks: n ticks have come n seconds after the first key.
    since = time.monotonic() - started
    position = int(bar.queryValue().currentValue)
    e2e.check(since - 1.5 <= position <= since,
              f"{since:.1f} s after the first key the progress bar stands at {position}")
    # No box of any kind came up: the window is still Keyvane's only one.
    e2e.check([v.title for v in compositor.views(app.process.pid)] == ["Keyvane"],
              f"other windows came up: {compositor.views(app.process.pid)}")

    # A program that answers has its text pasted exactly.
    if shutil.which("wl-copy") is not None:
        friend = subprocess.Popen(["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8",
                                   FRIENDLY_TEXT], env=compositor.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    else:
        friend = subprocess.Popen([owner, "serve", FRIENDLY_TEXT], env=compositor.env,
                                  stdout=subprocess.PIPE, text=True)
        e2e.check(read_line(friend, 10) == "ready", "the serving owner did not start")
    try:
        e2e.check(s.wait_until(lambda: len(compositor.views()) == 1, timeout=5),
                  f"the friendly owner's window stays: {compositor.views()}")
        compositor.click(*inside)
        start = time.monotonic()
        s.key("ctrl+v")
        expected += FRIENDLY_TEXT
        e2e.check(s.wait_until(lambda: s.accessible_text(box) == expected, timeout=5),
                  f"the friendly owner's text was not pasted exactly: "
                  f"{s.accessible_text(box)!r}")
        print(f"Ctrl+V with a friendly owner: {time.monotonic() - start:.2f} s")
    finally:
        friend.kill()
        friend.wait()


if __name__ == "__main__":
    e2e.main(test, accessibility=True, window_manager=False)
