"""Both programs installed (cmake --install into a fresh prefix) and started as the desktop's
menu starts them: the command of their menu entry, in the home folder, which has no Data/. The
editor still shows the standard card, from its installed data folder; the typing test shows its
window; each entry's icon is in the icon theme; the lower-case commands beside the programs
start them too, under the same titles; and the desktop's default-application queries (gio,
xdg-mime) offer the editor for the bitmap and metafile types its entry names.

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


def mime_handlers(prefix: str, mime_type: str, env: dict) -> dict:
    """What the desktop's queries answer for a MIME type, by the tool that answered: gio lists
    every registered application, xdg-mime the default one."""
    answers = {}
    if shutil.which("gio"):
        result = subprocess.run(["gio", "mime", mime_type], capture_output=True, text=True,
                                env=env)
        answers["gio"] = result.stdout
    if shutil.which("xdg-mime"):
        result = subprocess.run(["xdg-mime", "query", "default", mime_type],
                                capture_output=True, text=True, env=env)
        answers["xdg-mime"] = result.stdout.strip()
    return answers


def check_mime_types(s: e2e.Session, prefix: str) -> None:
    values = entry(prefix, "Pintora")
    types = [t for t in values.get("MimeType", "").split(";") if t]
    e2e.check({"image/bmp", "image/wmf"} <= set(types),
              f"the editor's entry names no bitmap and metafile types: {types}")
    env = dict(s.env)
    if prefix != "/usr":
        # A prefix of the test's own is no place the desktop looks; the installed package's is.
        env["XDG_DATA_DIRS"] = os.path.join(prefix, "share") + os.pathsep + "/usr/share"
        # gio offers only applications whose command is on the search path.
        env["PATH"] = os.path.join(prefix, "bin") + os.pathsep + env.get("PATH", "")
        if shutil.which("update-desktop-database"):
            subprocess.run(["update-desktop-database", os.path.join(prefix, "share",
                                                                     "applications")],
                           check=True)
    env["XDG_CURRENT_DESKTOP"] = ""
    asked = False
    for mime_type in ("image/bmp", "image/wmf"):
        answers = mime_handlers(prefix, mime_type, env)
        if "gio" in answers:
            asked = True
            e2e.check("org.vellmoor.Pintora.desktop" in answers["gio"],
                      f"gio mime {mime_type} does not list the editor:\n{answers['gio']}")
        # The default is the editor where nothing else handles the type (a fresh system); where
        # other programs do, the desktop picks among them by its own order.
        if "xdg-mime" in answers and prefix == "/usr":
            asked = True
            e2e.check(answers["xdg-mime"] == "org.vellmoor.Pintora.desktop",
                      f"xdg-mime query default {mime_type} answers {answers['xdg-mime']!r}")
    if not asked:
        print("neither gio nor xdg-mime is installed: the MIME queries were not asked")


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
        # Started from the menu with no file, a launcher drops the field codes (%f).
        args = [word for word in command[1:] if not word.startswith("%")]
        app = s.start(program, cwd=home, args=args, env=env)
        if name == "Pintora":
            s.locate(card.convert("RGB"), timeout=10)
        e2e.check(app.running(), f"{name} ended: {app.log()}")
        # For whoever checks the installation by eye.
        s.save_screenshot(os.path.join(e2e.artifacts_dir(), f"installed-{name}.png"))
        title = s.window_title(app.window)
        app.process.terminate()
        app.process.wait(timeout=10)

        # The command in lower case beside it: the same program under the same title.
        link = os.path.join(prefix, "bin", name.lower())
        e2e.check(os.path.islink(link) and os.path.realpath(link) == os.path.realpath(program),
                  f"{link} is no link to {program}")
        app = s.start(link, cwd=home, env=env, maximised=name == "Pintora")
        e2e.check(s.window_title(app.window) == title,
                  f"started as {name.lower()} the window is titled "
                  f"{s.window_title(app.window)!r}, not {title!r}")
        app.process.terminate()
        app.process.wait(timeout=10)

    check_mime_types(s, prefix)


if __name__ == "__main__":
    if os.environ.get("E2E_INSTALLED_PREFIX") and not os.environ.get("E2E_BUILD_DIR"):
        os.environ["E2E_BUILD_DIR"] = os.environ["E2E_INSTALLED_PREFIX"]
    e2e.main(test)
