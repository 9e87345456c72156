#!/usr/bin/env python3
"""What the menu entries and the AppStream metadata say, beyond what the validators check: the
editor's entry takes a file and names the card types, each entry names its window class, and
each program's metadata has the project's address, its developer, a content rating and a
screenshot whose size is that of the committed picture taken from the real window
(tools/screenshots). Usage: entries.py <packaging folder>."""

import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

# Program, its desktop id, whether its entry takes a file, the MIME types it must name.
PROGRAMS = [
    ("Pintora", "org.vellmoor.Pintora", True, {"image/bmp", "image/wmf"}),
    ("Keyvane", "org.vellmoor.Keyvane", False, set()),
]
FIELD_CODES = ("%f", "%F", "%u", "%U")
SHARED_MIME_INFO = "/usr/share/mime/packages/freedesktop.org.xml"

failures = []


def fail(message: str) -> None:
    failures.append(message)


def read_entry(path: str) -> dict:
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.strip().partition("=")
            if sep:
                values[key] = value
    return values


def png_size(path: str) -> tuple[int, int]:
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise ValueError(f"{path} is no PNG picture")
    return struct.unpack(">II", header[16:24])


def known_mime_types() -> set:
    """The types and aliases the desktop's MIME database knows (empty when it is missing)."""
    if not os.path.exists(SHARED_MIME_INFO):
        return set()
    names = set()
    for element in ElementTree.parse(SHARED_MIME_INFO).getroot():
        names.add(element.get("type"))
        names.update(alias.get("type") for alias in element
                     if alias.tag.endswith("alias"))
    return {name.lower() for name in names if name}


def check_entry(folder: str, program: str, desktop_id: str, takes_file: bool,
                mime_types: set, known: set) -> set:
    entry = read_entry(os.path.join(folder, f"{desktop_id}.desktop"))
    words = entry.get("Exec", "").split()
    if not words or words[0] != program:
        fail(f"{desktop_id}: Exec={entry.get('Exec')!r} does not start {program}")
    codes = [w for w in words if w in FIELD_CODES]
    if codes != (["%f"] if takes_file else []):
        fail(f"{desktop_id}: Exec={entry.get('Exec')!r} takes {codes}, "
             f"expected {'one file (%f)' if takes_file else 'nothing'}")
    named = {t for t in entry.get("MimeType", "").split(";") if t}
    if not mime_types <= named:
        fail(f"{desktop_id}: MimeType lacks {sorted(mime_types - named)}")
    if named and not takes_file:
        fail(f"{desktop_id}: names MIME types but takes no file")
    unknown = sorted(t for t in named if known and t.lower() not in known)
    if unknown:
        fail(f"{desktop_id}: the MIME database knows no {unknown}")
    if entry.get("StartupWMClass") != desktop_id:
        fail(f"{desktop_id}: StartupWMClass={entry.get('StartupWMClass')!r}")
    return named


def check_metainfo(folder: str, program: str, desktop_id: str, named: set) -> None:
    root = ElementTree.parse(os.path.join(folder, f"{desktop_id}.metainfo.xml")).getroot()
    if root.findtext("id") != desktop_id:
        fail(f"{desktop_id}: the metadata's id is {root.findtext('id')!r}")
    homepage = root.find("url[@type='homepage']")
    if homepage is None or not (homepage.text or "").startswith("https://"):
        fail(f"{desktop_id}: no https homepage")
    if not (root.findtext("developer_name") or "").strip():
        fail(f"{desktop_id}: no developer")
    rating = root.find("content_rating")
    if rating is None or not rating.get("type", "").startswith("oars-"):
        fail(f"{desktop_id}: no OARS content rating")
    binaries = {b.text for b in root.findall("provides/binary")}
    if binaries != {program, program.lower()}:
        fail(f"{desktop_id}: provides the binaries {sorted(binaries)}")
    media = {m.text for m in root.findall("provides/mediatype")}
    if not media <= named:
        fail(f"{desktop_id}: provides media types its entry does not name: {media - named}")
    images = root.findall("screenshots/screenshot[@type='default']/image[@type='source']")
    if len(images) != 1:
        fail(f"{desktop_id}: {len(images)} default screenshots")
        return
    image = images[0]
    if not (image.text or "").startswith("https://") or \
            not image.text.endswith(f"/{desktop_id}.png"):
        fail(f"{desktop_id}: the screenshot's address {image.text!r}")
    picture = os.path.join(folder, "screenshots", f"{desktop_id}.png")
    if not os.path.exists(picture):
        fail(f"{desktop_id}: no screenshot at {picture}")
        return
    size = png_size(picture)
    listed = (int(image.get("width", 0)), int(image.get("height", 0)))
    if size != listed:
        fail(f"{desktop_id}: the metadata gives the screenshot {listed}, the picture is {size}")


def main() -> int:
    folder = sys.argv[1]
    known = known_mime_types()
    for program, desktop_id, takes_file, mime_types in PROGRAMS:
        named = check_entry(folder, program, desktop_id, takes_file, mime_types, known)
        check_metainfo(folder, program, desktop_id, named)
    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
