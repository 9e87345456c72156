"""Both programs on a terminal: --help, -h and --version print to standard output and end with 0
without mapping a window (with a display, watched on the X server, and without one); a mistyped
option is one line and 2; without any display both say so in one line and end with 1 instead of
the toolkit's abort, while a platform named on the command line or in QT_QPA_PLATFORM still
runs; and the toolkit's own options reach it: -reverse lays the menu bar out from the right."""

import os
import subprocess
import time

import e2e

PROGRAMS = ["Pintora", "Keyvane"]


def run(s: e2e.Session, program: str, args: list[str], env: dict) -> subprocess.CompletedProcess:
    return subprocess.run([e2e.program_path(program), *args], env=env, cwd=s.workdir(),
                          capture_output=True, text=True, timeout=20)


def without_display(s: e2e.Session) -> dict:
    env = dict(s.env)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


class MapWatch:
    """Windows created or mapped on the X server while it runs (xev on the root window)."""

    def __init__(self, s: e2e.Session):
        self.log = os.path.join(s.temp, f"xev-{time.monotonic_ns()}.log")
        with open(self.log, "w") as out:
            self.process = subprocess.Popen(["xev", "-root", "-event", "substructure"],
                                            stdout=out, stderr=subprocess.DEVNULL, env=s.env)
        time.sleep(0.3)

    def stop(self) -> str:
        time.sleep(0.3)
        self.process.terminate()
        self.process.wait(timeout=5)
        with open(self.log) as f:
            return f.read()


def test(s: e2e.Session) -> None:
    e2e.require_tools("xev")
    display_env = dict(s.env)
    display_env["QT_QPA_PLATFORM"] = "xcb"
    cases = [(program, args, expected)
             for program in PROGRAMS
             for args, expected in [(["--help"], f"Usage: {program} [OPTION]..."),
                                    (["-h"], f"Usage: {program} [OPTION]..."),
                                    (["--version"], f"{program} 0.1\n")]]
    for program, args, expected in cases:
        what = f"{program} {' '.join(args)}"
        watch = MapWatch(s)
        result = run(s, program, args, display_env)
        events = watch.stop()
        e2e.check(result.returncode == 0, f"{what} ended with {result.returncode}: "
                  f"{result.stderr}")
        e2e.check(result.stdout.startswith(expected), f"{what} printed {result.stdout!r}")
        e2e.check("CreateNotify" not in events and "MapNotify" not in events,
                  f"{what} made a window:\n{events[:500]}")
        bare = run(s, program, args, without_display(s))
        e2e.check(bare.returncode == 0 and bare.stdout == result.stdout,
                  f"{what} without a display ended with {bare.returncode}: {bare.stderr}")

    # The watch sees a window when one is made.
    watch = MapWatch(s)
    keyvane = s.start("Keyvane")
    events = watch.stop()
    e2e.check("MapNotify" in events, "the watch saw no window mapped for Keyvane")
    keyvane.process.terminate()
    keyvane.process.wait(timeout=5)

    for program in PROGRAMS:
        for args, line in [(["--bogus"], f"{program}: unknown option '--bogus'"),
                           (["-platform"], f"{program}: option '-platform' needs a value")]:
            result = run(s, program, args, display_env)
            e2e.check(result.returncode == 2 and result.stdout == "" and
                      result.stderr.startswith(line) and result.stderr.count("\n") == 1,
                      f"{program} {args}: {result.returncode}, {result.stderr!r}")
        result = run(s, program, [], without_display(s))
        e2e.check(result.returncode == 1 and result.stderr.count("\n") == 1 and
                  "DISPLAY" in result.stderr and "WAYLAND_DISPLAY" in result.stderr,
                  f"{program} without a display: {result.returncode}, {result.stderr!r}")
    result = run(s, "Keyvane", ["notes.txt"], display_env)
    e2e.check(result.returncode == 2 and result.stderr.startswith("Keyvane: takes no file"),
              f"Keyvane with a file: {result.returncode}, {result.stderr!r}")

    # A platform named on the command line or in the environment needs no display.
    for args, extra in [(["-platform", "offscreen"], {}), ([], {"QT_QPA_PLATFORM": "offscreen"})]:
        env = without_display(s)
        env.update(extra)
        for program in PROGRAMS:
            process = subprocess.Popen([e2e.program_path(program), *args], env=env,
                                       cwd=s.workdir(), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, text=True)
            try:
                ended = process.wait(timeout=2.5)
            except subprocess.TimeoutExpired:
                ended = None
            process.kill()
            process.wait()
            e2e.check(ended is None, f"{program} {args} {extra} ended with {ended}: "
                      f"{process.stderr.read()}")

    # -reverse reaches the toolkit: the menu bar starts at the right.
    app = s.start("Pintora", args=["-reverse"])
    window = app.geometry()
    file_menu = s.accessible_box(s.accessible("menu item", "File", app="Pintora"))
    e2e.check(file_menu.left > window.left + window.width // 2,
              f"the File menu lies at {file_menu.left} in a window from {window.left} wide "
              f"{window.width}: not laid out from the right")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
