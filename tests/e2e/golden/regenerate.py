#!/usr/bin/python3
"""Renders every NAME.gdi here with the GDI oracle and writes NAME.runs: the pixels the script
changed on the picture it loaded, as runs "y x0 x1 RRGGBB" (x1 excluded). The end-to-end tests
compare the card on the screen with the loaded picture overlaid by these runs.

Usage: regenerate.py [path of gdi-oracle]   (default: $PINTORA_SHARED_DIR/tools/gdi-oracle/gdi-oracle)
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
shared = os.environ.get("PINTORA_SHARED_DIR", os.path.join(here, "..", "..", "..", "..", "shared"))
oracle = sys.argv[1] if len(sys.argv) > 1 else os.path.join(shared, "tools", "gdi-oracle",
                                                             "gdi-oracle")

for script in sorted(glob.glob(os.path.join(here, "*.gdi"))):
    with open(script) as f:
        base = re.search(r"^load\s+(\S+)", f.read(), re.M).group(1)
    base_image = Image.open(os.path.join(here, base)).convert("RGB")
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.bmp")
        subprocess.run([oracle, script, out], check=True)
        result = Image.open(out).convert("RGB")
    a, b = base_image.load(), result.load()
    lines = [f"# {os.path.basename(script)} rendered by the GDI oracle: changed pixels as runs"]
    for y in range(result.height):
        x = 0
        while x < result.width:
            if a[x, y] == b[x, y]:
                x += 1
                continue
            start, colour = x, b[x, y]
            while x < result.width and a[x, y] != b[x, y] and b[x, y] == colour:
                x += 1
            lines.append(f"{y} {start} {x} {colour[0]:02X}{colour[1]:02X}{colour[2]:02X}")
    target = os.path.splitext(script)[0] + ".runs"
    with open(target, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{os.path.basename(target)}: {len(lines) - 1} runs")
