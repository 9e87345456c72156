"""Pixels read from outside: X window dumps, pictures found on the screen, and comparisons.
The end-to-end harness (e2e) offers every name here too."""

from __future__ import annotations

import struct
from typing import Optional

from PIL import Image

from e2e_types import Box, check


def xwd_to_image(data: bytes) -> Image.Image:
    """Reads a ZPixmap X window dump of depth 24 (24 or 32 bits per pixel) into an RGB image."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    colours = fields[19]
    check(bits_per_pixel in (24, 32) and depth == 24, f"unexpected X dump: {depth}/{bits_per_pixel}")
    start = header_size + colours * 12
    pixels = data[start:start + bytes_per_line * height]
    if bits_per_pixel == 32:
        raw = "BGRX" if byte_order == 0 else "XRGB"
    else:
        raw = "BGR" if byte_order == 0 else "RGB"
    return Image.frombuffer("RGB", (width, height), pixels, "raw", raw, bytes_per_line, 1)


def locate(haystack: Image.Image, needle: Image.Image,
           within: Optional[Box] = None) -> Optional[Box]:
    """The box where needle appears in haystack, or None. Only a patch from the needle's middle
    must match exactly, so that a marker or a drawing over a corner of the picture does not hide
    it; compare the rest yourself where it matters."""
    pin = needle.convert("RGB")
    pw, ph = min(pin.width, 48), min(pin.height, 16)
    px, py = (pin.width - pw) // 2, (pin.height - ph) // 2
    hit = find_exact(haystack, pin.crop((px, py, px + pw, py + ph)), within)
    if hit is None:
        return None
    return Box(hit.left - px, hit.top - py, pin.width, pin.height)


def find_exact(haystack: Image.Image, needle: Image.Image,
               within: Optional[Box] = None) -> Optional[Box]:
    """The first box where every pixel of needle matches haystack, or None."""
    offset = (0, 0)
    if within is not None:
        haystack = haystack.crop(within.bounds)
        offset = (within.left, within.top)
    hay = haystack.convert("RGB").tobytes()
    pin = needle.convert("RGB")
    hay_row, pin_row = haystack.width * 3, pin.width * 3
    data = pin.tobytes()
    rows = [data[y * pin_row:(y + 1) * pin_row] for y in range(pin.height)]
    position = hay.find(rows[0])
    while position >= 0:
        y, rest = divmod(position, hay_row)
        if rest % 3 == 0 and rest + pin_row <= hay_row and y + pin.height <= haystack.height:
            if all(hay[(y + i) * hay_row + rest:(y + i) * hay_row + rest + pin_row] == rows[i]
                   for i in range(1, pin.height)):
                return Box(offset[0] + rest // 3, offset[1] + y, pin.width, pin.height)
        position = hay.find(rows[0], position + 1)
    return None


def differing_pixels(a: Image.Image, b: Image.Image, box: Optional[Box] = None) -> list:
    """The points (relative to box) where the two images differ inside box."""
    if box is not None:
        a, b = a.crop(box.bounds), b.crop(box.bounds)
    check(a.size == b.size, f"images of different sizes: {a.size} and {b.size}")
    pa, pb = a.convert("RGB").load(), b.convert("RGB").load()
    return [(x, y) for y in range(a.height) for x in range(a.width) if pa[x, y] != pb[x, y]]


def count_colour(image: Image.Image, colour: tuple[int, int, int],
                 box: Optional[Box] = None) -> int:
    """How many pixels of box have exactly colour."""
    if box is not None:
        image = image.crop(box.bounds)
    return sum(1 for p in image.convert("RGB").getdata() if p == colour)
