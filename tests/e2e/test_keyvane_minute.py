"""Keyvane's minute, typed through real keys: the first key starts the test, the status turns to
"Test Started", and on the sixtieth tick the box is locked and the result line shows the words
of the whole box, counted as runs of ASCII letters and digits. Read back through the
accessibility tree, as a screen reader reads it."""

import time

import e2e

# 5 + 6 words: "e-mail" and "don't" are two words each, "42" is one.
FIRST = "the quick brown fox jumps"
SECOND = " over 42 e-mail don't"


def test(s: e2e.Session) -> None:
    s.start("Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    s.type(FIRST)
    started = time.monotonic()
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=5),
              f"the first key did not start the test: the status reads {status.name!r}")
    time.sleep(20)
    s.type(SECOND)

    # Ticks are counted, not measured: well before the sixtieth the test still runs.
    time.sleep(max(0.0, 50 - (time.monotonic() - started)))
    e2e.check(status.name == "Test Started", f"the test ended early: {status.name!r}")

    result = s.accessible("label", lambda name: name.endswith(" Words Per Minute"),
                          app="Keyvane", timeout=20)
    elapsed = time.monotonic() - started
    # Ticks never come early; on a busy machine they may come late.
    e2e.check(58 <= elapsed <= 90, f"the result came {elapsed:.1f} s after the first key")
    e2e.check(result.name == "11 Words Per Minute", f"the result reads {result.name!r}")
    e2e.check(status.name == "Test Complete", f"the status reads {status.name!r}")

    # The box is locked now: more keys change neither the text nor the result.
    box = s.accessible("text", lambda name: True, app="Keyvane")
    text = s.accessible_text(box)
    e2e.check("the quick brown fox jumps over 42 e-mail don't" in text,
              f"the box holds {text!r}")
    s.type(" more words")
    time.sleep(1.5)
    e2e.check(s.accessible_text(box) == text, "keys typed after the end reached the box")
    e2e.check(result.name == "11 Words Per Minute", f"the result changed to {result.name!r}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
