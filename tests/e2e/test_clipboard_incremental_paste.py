"""A picture that another program sends in pieces (an incremental transfer: a PNG of noise, too
large for one answer) is pasted by Ctrl+V whole and exact, in each image type Pintora reads
itself: PNG, BMP and JPEG (JPEG within the loss of its coding)."""

import io
import os
import random
import subprocess

from PIL import Image

import e2e
import pintora
from test_clipboard_hostile_owners import owner_path


def noise(width: int, height: int, seed: int) -> Image.Image:
    rng = random.Random(seed)
    return Image.frombytes("RGB", (width, height), bytes(rng.randrange(256)
                                                         for _ in range(width * height * 3)))


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.focus_card()
    s.settle(quiet=0.5)
    # Noise does not compress: the PNG is some 700 KB, sent in pieces of 64 KB.
    # Each case pastes another picture, so that a paste that did nothing shows.
    smooth = Image.new("RGB", (520, 380), (30, 140, 200))
    cases = [("image/png", "PNG", noise(520, 380, 7), 0),
             ("image/bmp", "BMP", noise(520, 380, 8), 0),
             ("image/jpeg", "JPEG", smooth, 6)]
    for mime, kind, source, tolerance in cases:
        data = io.BytesIO()
        source.save(data, kind, **({"quality": 95} if kind == "JPEG" else {}))
        path = os.path.join(s.temp, f"picture.{kind.lower()}")
        with open(path, "wb") as f:
            f.write(data.getvalue())
        owner = subprocess.Popen([owner_path(), "file", mime, path], env=s.env,
                                 stdout=subprocess.PIPE, text=True)
        try:
            e2e.check(owner.stdout.readline().strip() == "ready", "the owner did not start")
            s.key("ctrl+v")
            expected = source.crop((0, 0, 400, 300))

            def pasted():
                shot = ed.card_screenshot()
                # The marker lies over the top-left corner; below and right of it, all of it.
                region = (40, 40, 400, 300)
                got, want = shot.crop(region), expected.crop(region)
                if tolerance == 0:
                    return got.tobytes() == want.tobytes()
                return all(abs(a - b) <= tolerance for a, b in zip(got.tobytes(), want.tobytes()))

            e2e.check(s.wait_until(pasted, timeout=5, interval=0.2),
                      f"the {kind} sent in pieces was not pasted exactly")
        finally:
            owner.kill()
            owner.wait()


if __name__ == "__main__":
    e2e.main(test)
