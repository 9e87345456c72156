"""Both programs installed (cmake --install into a fresh prefix) and started as the desktop's
menu starts them: the command of their menu entry, in the home folder, which has no Data/. The
editor still shows the standard card, from its installed data folder; the typing test shows its
window; each entry's icon is in the icon theme.

With E2E_INSTALLED_PREFIX set (say /usr, where the Debian package put them) the installed
programs there are checked instead, and no build folder is needed."""

import os
import shlex
import shutil
import subprocess

from PIL import Image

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


def install(s: e2e.Session) -> str:
    """The prefix the programs are installed in."""
    if os.environ.get("E2E_INSTALLED_PREFIX"):
        return os.environ["E2E_INSTALLED_PREFIX"]
    if shutil.which("cmake") is None:
        raise e2e.Skip("cmake is not installed")
    prefix = os.path.join(s.temp, "prefix")
    result = subprocess.run(["cmake", "--install", e2e.build_dir(), "--prefix", prefix],
                            capture_output=True, text=True)
    e2e.check(result.returncode == 0, f"cmake --install failed:\n{result.stderr}")
    return prefix


def test(s: e2e.Session) -> None:
    prefix = install(s)
    card = Image.open(os.path.join(prefix, "share", "pintora", "Data", "Land1", "Edit1.bmp"))
    # The session's own home folder, which has no Data/.
    home = s.env["HOME"]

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
            s.locate(card.convert("RGB"), timeout=10)
        e2e.check(app.running(), f"{name} ended: {app.log()}")
        # For whoever checks the installation by eye.
        s.save_screenshot(os.path.join(e2e.artifacts_dir(), f"installed-{name}.png"))
        app.process.terminate()
        app.process.wait(timeout=10)


if __name__ == "__main__":
    if os.environ.get("E2E_INSTALLED_PREFIX") and not os.environ.get("E2E_BUILD_DIR"):
        os.environ["E2E_BUILD_DIR"] = os.environ["E2E_INSTALLED_PREFIX"]
    e2e.main(test)
