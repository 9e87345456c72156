"""The screenshots the AppStream metadata lists (packaging/screenshots, taken by
tools/screenshots at release time) are pictures of the real windows as they are now: each has
the size of the program's window, the editor's holds the standard card where the window shows
it, and nearly every pixel is the one the running program shows. A change to a window that makes
them stale fails here until they are taken again."""

import os

from PIL import Image

import e2e

SCREENSHOTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                           "screenshots")
# The share of pixels that may differ: a cursor or a detail, not a different window.
LEAST_SAME = 0.98


def test(s: e2e.Session) -> None:
    for name in ("Pintora", "Keyvane"):
        path = os.path.join(SCREENSHOTS, f"org.vellmoor.{name}.png")
        e2e.check(os.path.exists(path), f"no screenshot {path}")
        committed = Image.open(path).convert("RGB")
        app = s.start(name, cwd=s.workdir() if name == "Pintora" else None)
        if name == "Pintora":
            s.locate(e2e.standard_card(), timeout=10)
        s.settle()
        live = s.screenshot(app.window)
        e2e.check(committed.size == live.size,
                  f"{name}'s screenshot is {committed.size}, its window {live.size}")
        if name == "Pintora":
            card = e2e.standard_card()
            shown = e2e.locate(live, card)
            e2e.check(shown is not None and e2e.locate(committed, card) == shown,
                      "the editor's screenshot does not show the standard card where the "
                      "window shows it")
        same = 1 - len(e2e.differing_pixels(committed, live)) / (live.width * live.height)
        e2e.check(same >= LEAST_SAME,
                  f"{name}'s screenshot matches its window in {same:.1%} of the pixels; "
                  "take it again with tools/screenshots/take.py")
        app.process.terminate()
        app.process.wait(timeout=10)


if __name__ == "__main__":
    e2e.main(test)
