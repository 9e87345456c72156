"""Keyvane's minute stays a minute under a burst of keys from an input tool: 20,000 keys typed
through the X server in 25 seconds (800 a second, one long line of words). Keys never shift the
tick sequence, so the sixtieth tick, which shows the result, comes 60 seconds after the first
key, and the result counts the words of the whole box: every key of the burst reached it."""

import re
import time

import e2e
from e2e_xtest import KeySender

WORDS = "the quick brown fox jumps over 42 lazy dogs "
KEYS = 20000
BURST_SECONDS = 25


def expected_words() -> int:
    text = "".join(WORDS[i % len(WORDS)] for i in range(KEYS))
    return len(re.findall(r"[A-Za-z0-9]+", text))


def test(s: e2e.Session) -> None:
    s.start("Keyvane")
    status = s.accessible("label", "Start typing to begin test", app="Keyvane")
    # The result line is the one label without a text until the test completes; read its name
    # directly, so that the moment it changes is seen within a few milliseconds.
    result = s.accessible("label", "", app="Keyvane")
    box = s.accessible("text", lambda name: True, app="Keyvane")

    with KeySender(s.display) as keys:
        first = keys.burst(WORDS, KEYS, BURST_SECONDS)
    sent = time.monotonic() - first
    e2e.check(sent < 58, f"the burst took {sent:.1f} s; it must end well before the minute")
    e2e.check(s.wait_until(lambda: status.name == "Test Started", timeout=10),
              f"the status reads {status.name!r} after the burst")

    # Nothing before the sixtieth tick; then the result, polled closely.
    time.sleep(max(0.0, 59.0 - (time.monotonic() - first)))
    e2e.check(result.name == "", f"the result came before the minute: {result.name!r}")
    shown = s.wait_until(lambda: result.name.endswith(" Words Per Minute"), timeout=10,
                         interval=0.01)
    elapsed = time.monotonic() - first
    print(f"burst of {KEYS} keys sent in {sent:.1f} s; the result came {elapsed:.3f} s after the"
          " first key")
    e2e.check(shown, "no result within 69 s of the first key")
    e2e.check(abs(elapsed - 60.0) <= 0.5,
              f"the sixtieth tick came {elapsed:.2f} s after the first key, not 60 s")

    text = s.accessible_text(box)
    e2e.check(len(text) == KEYS, f"the box holds {len(text)} characters of {KEYS} typed")
    words = expected_words()
    e2e.check(len(re.findall(r"[A-Za-z0-9]+", text)) == words,
              "the box does not hold the words typed")
    e2e.check(result.name == f"{words} Words Per Minute", f"the result reads {result.name!r}")
    e2e.check(status.name == "Test Complete", f"the status reads {status.name!r}")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
