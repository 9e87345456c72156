"""Keyvane as a Wayland client, with real keys: weston nested in the display, words typed on
the keyboard (X key events on weston's window, which weston hands to the program as Wayland key
events) start the test, and on the sixtieth tick the result line counts them, as runs of ASCII
letters and digits. Read through the accessibility tree, which does not go through the window
system."""

import time

import e2e
import e2e_wayland

# Eight words: "e-mail" is two.
TYPED = "one minute on 42 keys e-mail now"


def test(s: e2e.Session) -> None:
    compositor = e2e_wayland.Compositor(s, nested=True)
    app = compositor.start("Keyvane")
    e2e.check(compositor.view(app).app_id == "org.vellmoor.Keyvane",
              "the typing test's window is not known by its desktop id")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    # The new window has the keyboard, as weston gives it to the window it has just shown.
    s.type(TYPED)
    started = time.monotonic()
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=5),
              f"the first key did not start the test: the status reads {status.name!r}")
    e2e.check(s.wait_until(lambda: s.accessible_text(box) == TYPED, timeout=5),
              f"the box holds {s.accessible_text(box)!r}, not {TYPED!r}")

    result = s.accessible("label", lambda name: name.endswith(" Words Per Minute"),
                          app="Keyvane", timeout=90)
    elapsed = time.monotonic() - started
    e2e.check(55 <= elapsed, f"the result came {elapsed:.1f} s after the first key")
    e2e.check(result.name == "8 Words Per Minute", f"the result reads {result.name!r}")
    e2e.check(status.name == "Test Complete", f"the status reads {status.name!r}")
    e2e.check(app.running(), f"Keyvane ended: {app.log()}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True, window_manager=False)
