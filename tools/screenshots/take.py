"""Takes the screenshots the AppStream metadata lists: both programs started from the build
folder on a display of their own (Xvfb and openbox, through the end-to-end harness), Pintora with
the standard card, Keyvane before the first key, each window's client area read from the X
server as it shows it. Run at release time; the pictures are committed under
packaging/screenshots and published with the release under the names the metadata gives, and
the sizes in the metadata are brought up to date.

    python3 tools/screenshots/take.py build/release

Needs what the end-to-end suite needs (scripts/install-deps.sh --test)."""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import e2e  # noqa: E402

PACKAGING = os.path.join(ROOT, "packaging")


def take(s: e2e.Session, name: str) -> str:
    app = s.start(name, cwd=s.workdir() if name == "Pintora" else None)
    if name == "Pintora":
        s.locate(e2e.standard_card(), timeout=10)
    s.settle()
    picture = s.screenshot(app.window)
    path = os.path.join(PACKAGING, "screenshots", f"org.vellmoor.{name}.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture.save(path, optimize=True)
    metainfo = os.path.join(PACKAGING, f"org.vellmoor.{name}.metainfo.xml")
    with open(metainfo, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r'(<image type="source") width="[^"]*" height="[^"]*"',
                  rf'\1 width="{picture.width}" height="{picture.height}"', text)
    with open(metainfo, "w", encoding="utf-8") as f:
        f.write(text)
    app.process.terminate()
    app.process.wait(timeout=10)
    print(f"{path}: {picture.width} x {picture.height}")
    return path


def main(s: e2e.Session) -> None:
    for name in ("Pintora", "Keyvane"):
        take(s, name)


if __name__ == "__main__":
    e2e.main(main)
