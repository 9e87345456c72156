"""Keyvane's box has no context menu of the toolkit's (which could put text in without a key),
and a middle-click paste of the X selection is a paste like Ctrl+V: it starts the test, and the
pasted words count."""

import e2e


def test(s: e2e.Session) -> None:
    app = s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    inside = s.accessible_box(box).at(60, 80)

    windows = set(s.find_windows(pid=app.process.pid))
    s.click(*inside, button=3)
    s.settle(quiet=0.3)
    popups = set(s.find_windows(pid=app.process.pid)) - windows
    e2e.check(not popups, f"a right click opened {len(popups)} window(s): a context menu")
    s.key("Escape")

    s.clipboard_set(b"pasted words here", target="UTF8_STRING", selection="primary")
    s.click(*inside, button=2)
    e2e.check(s.wait_until(lambda: "pasted words here" in s.accessible_text(box), timeout=5),
              f"the middle click pasted nothing: {s.accessible_text(box)!r}")
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=3),
              f"the paste did not start the test: the status reads {status.name!r}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
