"""A letter composed from a dead key: with a German keyboard layout, the dead acute and then e
give é through the input method. That is a key for Keyvane like any other: the test starts."""

import subprocess

import e2e


def test(s: e2e.Session) -> None:
    e2e.require_tools("setxkbmap")
    subprocess.run(["setxkbmap", "-display", s.display, "de"], env=s.env, check=True,
                   timeout=10)
    s.start("Keyvane", env={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "QT_IM_MODULE": "compose"})
    box = s.accessible("text", lambda name: True, app="Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    s.key("dead_acute", "e")
    e2e.check(s.wait_until(lambda: s.accessible_text(box).startswith("\u00e9"), timeout=5),
              f"the dead key and e did not give \u00e9: the box holds {s.accessible_text(box)!r}")
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=3),
              f"the composed letter did not start the test: the status reads {status.name!r}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
