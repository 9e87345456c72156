"""A card file opened from the desktop: the editor installed (as test_installed_desktop_entries
installs it) and started as a file manager starts it for a file, with the command of its menu
entry and the file in place of %f, and as a terminal starts it, `pintora FILE`. Either way the
window shows that file's pixels, not the standard card's."""

import os
import shlex

from PIL import Image

import e2e
from test_installed_desktop_entries import entry, install


def card_picture() -> Image.Image:
    """A small card no other picture looks like: colour bands with a diagonal."""
    picture = Image.new("RGB", (96, 64))
    for y in range(64):
        for x in range(96):
            picture.putpixel((x, y), (x * 2 % 256, (y * 4) % 256, 200 if x == y else 40))
    return picture


def test(s: e2e.Session) -> None:
    prefix = install(s)
    home = s.env["HOME"]
    # Not in the working folder, with a space in its name, as files in a file manager are.
    folder = os.path.join(s.temp, "my cards")
    os.makedirs(folder)
    path = os.path.join(folder, "north road.bmp")
    picture = card_picture()
    picture.save(path, "BMP")
    env = {"PATH": os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", ""),
           "HOME": home}

    # The menu entry's command as a launcher runs it: %f becomes the one file.
    command = [path if word == "%f" else word
               for word in shlex.split(entry(prefix, "Pintora")["Exec"])]
    e2e.check(path in command, f"the menu entry's command {command} takes no file")
    starts = {"the menu entry": [os.path.join(prefix, "bin", command[0]), *command[1:]],
              "pintora FILE": [os.path.join(prefix, "bin", "pintora"), path]}
    for how, argv in starts.items():
        app = s.start(argv[0], cwd=home, args=argv[1:], env=env, maximised=True)
        found = s.wait_until(lambda: e2e.locate(s.screenshot(), picture), timeout=10)
        e2e.check(found, f"started by {how}, the editor does not show {path}")
        e2e.check(app.running(), f"started by {how}, the editor ended: {app.log()}")
        app.process.terminate()
        app.process.wait(timeout=10)


if __name__ == "__main__":
    if os.environ.get("E2E_INSTALLED_PREFIX") and not os.environ.get("E2E_BUILD_DIR"):
        os.environ["E2E_BUILD_DIR"] = os.environ["E2E_INSTALLED_PREFIX"]
    e2e.main(test)
