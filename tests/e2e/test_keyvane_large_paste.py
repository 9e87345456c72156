"""A 10 MB line of words pasted into Keyvane's box with Ctrl+V: the box, like the platform's,
takes the first 64K characters of it (its text limit) and is ready again at once; the test has
started, and a key typed into the full box adds nothing, while Backspace still edits it."""

import os
import time

import e2e

LIMIT = 65536
SIZE = 10_000_000
WORDS = b"the quick brown fox jumps over 42 lazy dogs "


def cpu_seconds(pid: int) -> float:
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def test(s: e2e.Session) -> None:
    app = s.start("Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    data = (WORDS * (SIZE // len(WORDS) + 1))[:SIZE]
    s.clipboard_set(data, target="UTF8_STRING")

    used = cpu_seconds(app.process.pid)
    s.key("ctrl+v")
    # Generous: the whole paste, clipboard transfer included, used to take 41 s of processor.
    e2e.check(s.wait_until(lambda: len(s.accessible_text(box)) == LIMIT, timeout=10),
              f"the box holds {len(s.accessible_text(box))} characters, not the first {LIMIT}")
    print(f"10 MB paste: {cpu_seconds(app.process.pid) - used:.2f} s of processor time")
    e2e.check(s.accessible_text(box) == data[:LIMIT].decode(),
              "the box does not hold the start of the pasted text")
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=3),
              f"the paste did not start the test: the status reads {status.name!r}")

    s.type("more")
    s.key("BackSpace")
    e2e.check(s.wait_until(lambda: len(s.accessible_text(box)) == LIMIT - 1, timeout=5),
              f"keys at the limit: the box holds {len(s.accessible_text(box))} characters")
    s.type("z")
    e2e.check(s.wait_until(lambda: s.accessible_text(box).endswith("z"), timeout=5),
              "a key after Backspace did not go in")
    e2e.check(len(s.accessible_text(box)) == LIMIT, "the box went past its limit")
    time.sleep(0.2)
    e2e.check(app.running(), f"Keyvane ended:\n{app.log()}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
