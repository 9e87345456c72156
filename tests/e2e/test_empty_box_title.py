"""A message box with an empty caption shows an empty title bar, under a real window manager:
the forms test that opens such a box runs on this display and checks the window's properties
from inside, and the title is read from outside as the window manager sees it."""

import os
import subprocess
import time

import e2e


def test(s: e2e.Session) -> None:
    program = os.path.join(e2e.build_dir(), "tests", "forms", "forms_tests")
    if not os.path.exists(program):
        raise e2e.Skip("the forms tests are not built")
    env = dict(s.env, QT_QPA_PLATFORM="xcb", PINTORA_BOX_OPEN_MS="2500")
    process = subprocess.Popen(
        [program, "--gtest_filter=RealBoxes.EmptyCaptionGivesAnEmptyTitle"], env=env,
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        def shown():
            ids = s.xdotool("search", "--onlyvisible", "--pid", process.pid).split()
            return [int(i) for i in ids]

        windows = s.wait_until(shown, timeout=10)
        e2e.check(windows, "the box was not shown")
        titles = [s.window_title(w) for w in windows]
        e2e.check(titles == [""] * len(titles), f"the box's title bar reads {titles!r}")
        output, _ = process.communicate(timeout=20)
    finally:
        if process.poll() is None:
            process.kill()
    e2e.check(process.returncode == 0 and "[  PASSED  ] 1 test" in output,
              f"the box test failed:\n{output}")


if __name__ == "__main__":
    e2e.main(test)
