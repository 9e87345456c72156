"""Both programs installed (cmake --install into a fresh prefix) and started as the desktop's
menu starts them: the command of their menu entry, in the home folder, which has no Data/. The
editor still shows the standard card, from its installed data folder; the typing test shows its
window; each entry's icon is in the icon theme."""

import os
import shlex
import shutil
import subprocess

import e2e


def entry(prefix: str, name: str) -> dict:
    path = os.path.join(prefix, "share", "applications", f"org.vellmoor.{name}.desktop")
    e2e.check(os.path.exists(path), f"no menu entry {path}")
    values = {}
    with open(path) as f:
        for line in f:
            key, sep, value = line.strip().partition("=")
            if sep:
                values[key] = value
    return values


def test(s: e2e.Session) -> None:
    if shutil.which("cmake") is None:
        raise e2e.Skip("cmake is not installed")
    prefix = os.path.join(s.temp, "prefix")
    result = subprocess.run(["cmake", "--install", e2e.build_dir(), "--prefix", prefix],
                            capture_output=True, text=True)
    e2e.check(result.returncode == 0, f"cmake --install failed:\n{result.stderr}")
    home = os.path.join(s.temp, "home")
    os.makedirs(home)

    for name in ("Pintora", "Keyvane"):
        values = entry(prefix, name)
        for size in (16, 32, 48, 256):
            icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                                values["Icon"] + ".png")
            e2e.check(os.path.exists(icon), f"{name}'s icon {values['Icon']} lacks {size} px")
        command = shlex.split(values["Exec"])
        program = os.path.join(prefix, "bin", command[0])
        # The menu finds the program on its search path, and starts it in the home folder.
        env = {"PATH": os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", ""),
               "HOME": home}
        app = s.start(program, cwd=home, args=command[1:], env=env)
        if name == "Pintora":
            s.locate(e2e.standard_card(), timeout=10)
        e2e.check(app.running(), f"{name} ended: {app.log()}")
        app.process.terminate()
        app.process.wait(timeout=10)


if __name__ == "__main__":
    e2e.main(test)
