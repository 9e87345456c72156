"""Pintora as the end-to-end tests see it: where its controls lie on the screen, and the card
compared with expected pixels.

    ed = pintora.Editor(s)                  # starts Pintora with the standard card
    ed.click_tool("RectangleButton")
    s.drag(ed.card_point(40, 60), ed.card_point(140, 120))
    ed.expect_card(pintora.runs("shapes"))  # the card = standard card + the oracle's changes

Positions come from the window's layout (the toolbar's controls relative to the toolbar, the pen
bar's relative to the pen bar); the toolbar is found from the standard card, which lies at the top
left of the drawing area right below the 41-pixel toolbar when no side bar shows.
"""

from __future__ import annotations

import os
from typing import Iterable, Optional

from PIL import Image

import e2e

HERE = os.path.dirname(os.path.abspath(__file__))

TOOLBAR_HEIGHT = 41
PEN_BAR_WIDTH = 137
BRUSH_BAR_WIDTH = 80

# Left, top, width, height of the controls on the toolbar Panel1.
TOOLBAR = {
    "LineButton": (8, 8, 25, 25),
    "RectangleButton": (40, 8, 25, 25),
    "EllipseButton": (72, 8, 25, 25),
    "RoundRectButton": (104, 8, 25, 25),
    "SpeedButton1": (136, 8, 25, 25),
    "PenButton": (176, 8, 25, 25),
    "BrushButton": (208, 8, 25, 25),
    "BitBtn1": (384, 8, 75, 25),
    "Button4": (472, 8, 75, 25),
}

# Left, top, width, height of the controls on the pen bar PenBar.
PEN_BAR = {
    "SolidPen": (8, 8, 25, 25),
    "DashPen": (33, 8, 25, 25),
    "DotPen": (58, 8, 25, 25),
    "DashDotPen": (11, 40, 25, 25),
    "DashDotDotPen": (36, 40, 25, 25),
    "ClearPen": (61, 40, 25, 25),
    "Button7": (96, 40, 27, 25),
    "PenSize": (8, 84, 29, 21),
    "PenColor": (54, 80, 25, 25),
    "Button6": (88, 80, 41, 25),
    "Edit2": (8, 160, 41, 21),
    "Edit3": (64, 160, 41, 21),
    "SpeedButton2": (8, 464, 57, 25),
    "SpeedButton3": (64, 464, 65, 25),
}

# Left, top, width, height of the controls on the brush bar BrushBar.
BRUSH_BAR = {
    "SolidBrush": (8, 8, 25, 25),
    "ClearBrush": (40, 8, 25, 25),
    "HorizontalBrush": (8, 40, 25, 25),
    "VerticalBrush": (40, 40, 25, 25),
    "FDiagonalBrush": (8, 72, 25, 25),
    "BDiagonalBrush": (40, 72, 25, 25),
    "CrossBrush": (8, 104, 25, 25),
    "DiagCrossBrush": (40, 104, 25, 25),
    "BrushColor": (7, 136, 25, 25),
}

# The Effects menu's items, top to bottom.
EFFECTS = ["Normal Cut", "Cut Black", "Color-ref All Copy", "Color Tram-Effect",
           "Pen-Color Effect", "Color-tr Cut", "Tram-As2", "Tram-As3", "Especially Light",
           "Etas", "Canvas Brush-Pixels", "The Black"]

# The placement marker cur: 33 x 33 at (CursorCol * 10 - 15, CursorRow * 10 - 15) on the card.
MARKER_SIZE = 33


def runs(name: str) -> dict[tuple[int, int], tuple[int, int, int]]:
    """The expected changes of golden/NAME.runs (made by golden/regenerate.py from the GDI
    oracle): card pixel -> colour."""
    changes = {}
    with open(os.path.join(HERE, "golden", f"{name}.runs")) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            y, x0, x1, colour = line.split()
            rgb = (int(colour[0:2], 16), int(colour[2:4], 16), int(colour[4:6], 16))
            for x in range(int(x0), int(x1)):
                changes[(x, int(y))] = rgb
    return changes


def cells(width: int, height: int) -> Image.Image:
    """A picture of cells of 50 x 36 pixels, each of its own colour, none white or black."""
    picture = Image.new("RGB", (width, height))
    pixels = picture.load()
    for y in range(height):
        for x in range(width):
            pixels[x, y] = ((x // 50 * 53) % 200 + 20, (y // 36 * 71) % 200 + 20, 90)
    return picture


def asset(name: str) -> Image.Image:
    """A picture of the editor's assets (editor/assets/images/NAME), as RGB."""
    return Image.open(os.path.join(HERE, "..", "..", "editor", "assets", "images", name)).convert(
        "RGB")


class Editor:
    """A running Pintora and the places of its controls."""

    def __init__(self, session: e2e.Session, cwd: Optional[str] = None):
        self.s = session
        self.cwd = cwd or session.workdir()
        self.app = session.start("Pintora", cwd=self.cwd)
        self.standard = e2e.standard_card()
        card = session.locate(self.standard, timeout=10)
        self.client_left = card.left
        self.toolbar_top = card.top - TOOLBAR_HEIGHT
        self.pen_bar = False
        self.brush_bar = False
        self.cursor = (1, 1)

    # ----- places

    def card_origin(self) -> tuple[int, int]:
        left = self.client_left + (PEN_BAR_WIDTH if self.pen_bar else 0) + (
            BRUSH_BAR_WIDTH if self.brush_bar else 0)
        return (left, self.toolbar_top + TOOLBAR_HEIGHT)

    def card_point(self, x: int, y: int) -> tuple[int, int]:
        """The screen point of card pixel (x, y)."""
        left, top = self.card_origin()
        return (left + x, top + y)

    def card_box(self, width: int = 400, height: int = 300) -> e2e.Box:
        left, top = self.card_origin()
        return e2e.Box(left, top, width, height)

    def toolbar_point(self, name: str) -> tuple[int, int]:
        left, top, width, height = TOOLBAR[name]
        return (self.client_left + left + width // 2, self.toolbar_top + top + height // 2)

    def pen_bar_point(self, name: str) -> tuple[int, int]:
        e2e.check(self.pen_bar, f"{name} is on the pen bar, which is hidden")
        left, top, width, height = PEN_BAR[name]
        return (self.client_left + left + width // 2,
                self.toolbar_top + TOOLBAR_HEIGHT + top + height // 2)

    def brush_bar_point(self, name: str) -> tuple[int, int]:
        e2e.check(self.brush_bar, f"{name} is on the brush bar, which is hidden")
        left, top, width, height = BRUSH_BAR[name]
        bar_left = self.client_left + (PEN_BAR_WIDTH if self.pen_bar else 0)
        return (bar_left + left + width // 2,
                self.toolbar_top + TOOLBAR_HEIGHT + top + height // 2)

    # ----- actions

    def choose(self, menu: str, item: str) -> None:
        """Opens a menu by its letter and clicks one of its items."""
        s = self.s
        s.menu(menu)
        entry = s.accessible("menu item", item, app="Pintora")
        e2e.check(s.wait_until(lambda: s.accessible_box(entry).width > 0, timeout=5),
                  f"the menu item {item!r} is not shown")
        s.click(*s.accessible_box(entry).center)

    def new_card_width_field(self):
        """File > New by its letters, then the Bitmap Dimensions dialog's top field (the width)
        with "1" typed into it: the dialog's window and the field's accessible."""
        import pyatspi  # only the tests that look into dialogs need the accessibility bus

        s = self.s
        s.menu("f")
        s.settle(quiet=0.2)
        s.key("n")
        window = s.wait_window("Bitmap Dimensions", timeout=5)
        dialog = s.accessible("dialog", "Bitmap Dimensions", app="Pintora", timeout=5)
        field = min(pyatspi.findAllDescendants(dialog, lambda o: o is not None and
                                               o.getRoleName() == "text"),
                    key=lambda o: s.accessible_box(o).top)
        s.key("1")
        e2e.check(s.wait_until(lambda: s.answered_text(field) == "1", timeout=3),
                  f"typing 1 gave {s.answered_text(field)!r}")
        return window, field

    def open_file(self, path: str) -> None:
        """File > Open..., the path typed into the dialog and Return; waits for the dialog to
        close."""
        self.choose("f", "Open...")
        dialog = self.s.wait_window("Öffnen", timeout=5)
        self.s.accessible("push button", "Abbrechen", app="Pintora", timeout=5)
        self.s.type(path)
        self.s.key("Return")
        self.s.wait_window_gone(dialog)

    def open_picture(self, picture: Image.Image, seen: tuple[int, int],
                     name: str = "large.bmp") -> Image.Image:
        """The picture saved as a BMP file NAME in the session's temporary folder and opened
        through File > Open; checks that the card shows its top left part of the size SEEN once
        the screen is quiet, and returns that part."""
        path = os.path.join(self.s.temp, name)
        picture.save(path, "BMP")
        shown = picture.crop((0, 0, *seen))
        self.open_file(path)
        self.s.settle(quiet=0.5)
        self.expect_card({}, base=shown, what="the opened card")
        return shown

    def choose_effect(self, caption: str) -> None:
        """An item of the Effects menu through the keyboard: Alt+F, four menus to the right,
        down to the item, Return."""
        self.focus_card()
        self.s.menu("f")
        self.s.key("Right", "Right", "Right", "Right")
        self.s.key(*(["Down"] * EFFECTS.index(caption)), "Return")
        self.s.settle(quiet=0.3)

    def click_tool(self, name: str) -> None:
        """Clicks a control of the toolbar; PenButton and BrushButton toggle their bars."""
        self.s.click(*self.toolbar_point(name))
        if name == "PenButton":
            self.pen_bar = not self.pen_bar
        elif name == "BrushButton":
            self.brush_bar = not self.brush_bar
        self.s.settle(quiet=0.2)

    def click_pen_bar(self, name: str) -> None:
        self.s.click(*self.pen_bar_point(name))
        self.s.settle(quiet=0.2)

    def click_brush_bar(self, name: str) -> None:
        self.s.click(*self.brush_bar_point(name))
        self.s.settle(quiet=0.2)

    def drag_on_card(self, start: tuple[int, int], end: tuple[int, int], button: int = 1) -> None:
        self.s.drag(self.card_point(*start), self.card_point(*end), button=button)
        self.s.settle(quiet=0.2)

    def focus_card(self) -> None:
        """Gives the keyboard to the main window without changing the card: a click on the
        status bar."""
        box = self.app.geometry()
        self.s.click(box.left + box.width - 20, box.top + box.height - 8)

    def marker_box(self, cursor: Optional[tuple[int, int]] = None) -> tuple[int, int, int, int]:
        """Card pixels under the marker (left, top, right, bottom) for the cursor (col, row)."""
        col, row = cursor or self.cursor
        left, top = col * 10 - 15, row * 10 - 15
        return (left, top, left + MARKER_SIZE, top + MARKER_SIZE)

    # ----- checks

    def card_screenshot(self, width: int = 400, height: int = 300) -> Image.Image:
        return self.s.screenshot().crop(self.card_box(width, height).bounds)

    def expect_card(self, changes: dict, base: Optional[Image.Image] = None,
                    ignore: Iterable[tuple[int, int, int, int]] = (), what: str = "card") -> None:
        """The card on the screen is base (the standard card) with changes applied, except in
        the ignored card rectangles (left, top, right, bottom) and under the marker."""
        base = base or self.standard
        ignored = [self.marker_box(), *ignore]
        shot = self.card_screenshot(base.width, base.height)
        expected = base.copy()
        pixels = expected.load()
        for (x, y), colour in changes.items():
            if 0 <= x < base.width and 0 <= y < base.height:
                pixels[x, y] = colour
        got = shot.load()
        wrong = []
        for y in range(base.height):
            for x in range(base.width):
                if any(l <= x < r and t <= y < b for l, t, r, b in ignored):
                    continue
                if got[x, y] != pixels[x, y]:
                    wrong.append((x, y))
        if wrong:
            folder = e2e.artifacts_dir()
            name = what.replace(" ", "_")
            shot.save(os.path.join(folder, f"{name}-actual.png"))
            expected.save(os.path.join(folder, f"{name}-expected.png"))
            x, y = wrong[0]
            raise e2e.Failure(
                f"{what}: {len(wrong)} pixels differ, the first at card ({x}, {y}): "
                f"{got[x, y]} where {pixels[x, y]} was expected (images in {folder})")
