"""The Effects menu chosen with the keyboard (Alt+F, four menus to the right, down to the item)
on the standard card, each result read from the screen: "Cut Black" inverts the card and a stamp
after it inverts the stamped area back; "Tram-As3" changes nothing and a stamp after it copies
as usual; "The Black" blackens the card; "Color-ref All Copy" masks the card with the chosen red,
and with a red cross hatch masks only the hatch lines; "Etas" leaves red and green 0 everywhere;
"Especially Light" adds only white and black pixels; the "(*)" button of the pen bar through
Cancel (the "ok!" box, nothing drawn) and Continue (pixels of the brush colour). Ctrl+U (Undo)
brings the standard card back after each."""

from PIL import Image, ImageOps

import e2e
import pintora

WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    ed.click_tool("PenButton")
    s.settle(quiet=0.3)
    standard = ed.standard

    def undo(what: str) -> None:
        ed.focus_card()
        s.key("ctrl+u")
        s.settle(quiet=0.3)
        ed.expect_card({}, what=f"card after undo of {what}")

    def stamp(base: Image.Image, invert: bool) -> Image.Image:
        # "Texture 2" (Image3) at the cursor, column 1 and row 1.
        button = s.accessible("push button", "Texture 2", app="Pintora")
        s.click(*s.accessible_box(button).center)
        s.settle(quiet=0.3)
        picture = pintora.asset("Image3.bmp")
        expected = base.copy()
        box = (10, 10, min(base.width, 10 + picture.width), min(base.height, 10 + picture.height))
        if invert:
            expected.paste(ImageOps.invert(base.crop(box)), box[:2])
        else:
            expected.paste(picture.crop((0, 0, box[2] - 10, box[3] - 10)), box[:2])
        return expected

    def pick_red() -> None:
        # In the colour dialog's HTML field, found by its label since the German dialog gives
        # the same access letter to more than one field; Return there is OK.
        dialog = s.wait_window("Farbe")
        field = s.accessible("text", lambda name: "HTML" in (name or ""), app="Pintora")
        s.click(*s.accessible_box(field).center)
        s.key("ctrl+a")
        s.type("#ff0000")
        s.key("Return")
        s.wait_window_gone(dialog)
        s.settle(quiet=0.3)

    def card_pixels():
        shot = ed.card_screenshot()
        marker = ed.marker_box()
        for y in range(shot.height):
            for x in range(shot.width):
                if marker[0] <= x < marker[2] and marker[1] <= y < marker[3]:
                    continue
                yield (x, y), shot.getpixel((x, y))

    # "Cut Black": the card is inverted, and the copy mode DSTINVERT makes a stamp invert the
    # stamped area back.
    ed.choose_effect("Cut Black")
    inverted = ImageOps.invert(standard)
    ed.expect_card({}, base=inverted, what="card after Cut Black")
    ed.expect_card({}, base=stamp(inverted, invert=True), what="stamp after Cut Black")
    undo("Cut Black")

    # "Tram-As3" changes no pixel and leaves SRCCOPY: the stamp is copied.
    ed.choose_effect("Tram-As3")
    ed.expect_card({}, what="card after Tram-As3")
    ed.expect_card({}, base=stamp(standard, invert=False), what="stamp after Tram-As3")
    undo("Tram-As3")

    ed.choose_effect("The Black")
    ed.expect_card({}, base=Image.new("RGB", standard.size, BLACK), what="card after The Black")
    undo("The Black")

    # "Color-ref All Copy" with red chosen in the colour dialog (its HTML field).
    ed.choose_effect("Color-ref All Copy")
    pick_red()
    red = Image.merge("RGB", (standard.getchannel("R"), Image.new("L", standard.size, 0),
                              Image.new("L", standard.size, 0)))
    ed.expect_card({}, base=red, what="card after Color-ref All Copy in red")
    undo("Color-ref All Copy")

    # With the cross hatch of the brush bar and red chosen in the dialog: the hatch lines (row
    # y % 8 == 3, column x % 8 == 4) are masked with red, the pixels between them, where the
    # hatch is transparent, keep the card.
    ed.click_tool("BrushButton")
    ed.click_brush_bar("CrossBrush")
    ed.choose_effect("Color-ref All Copy")
    pick_red()
    hatched = standard.copy()
    pixels = hatched.load()
    for y in range(standard.height):
        for x in range(standard.width):
            if y % 8 == 3 or x % 8 == 4:
                pixels[x, y] = (pixels[x, y][0], 0, 0)
    ed.expect_card({}, base=hatched, what="card after Color-ref All Copy with a red cross hatch")
    undo("Color-ref All Copy with a cross hatch")
    ed.click_tool("BrushButton")

    # "Etas", its dialog cancelled: only blue remains anywhere.
    ed.choose_effect("Etas")
    s.wait_window("Farbe")
    s.key("Escape")
    s.settle(quiet=0.3)
    wrong = [(p, c) for p, c in card_pixels() if c[0] or c[1]]
    e2e.check(not wrong, f"after Etas {len(wrong)} pixels have red or green, the first "
                         f"{wrong[:1]}")
    undo("Etas")

    # "Especially Light": white and black pixels over the card, nothing else.
    ed.choose_effect("Especially Light")
    shot = ed.card_screenshot()
    changed = [(x, y) for (x, y), c in card_pixels() if c != standard.getpixel((x, y))]
    e2e.check(len(changed) > 1000, f"Especially Light changed only {len(changed)} pixels")
    e2e.check(all(shot.getpixel(p) in (WHITE, BLACK) for p in changed),
              "Especially Light set pixels of other colours than white and black")
    undo("Especially Light")

    # "(*)": Cancel gives the "ok!" box and draws nothing; Continue and Cancel in the colour
    # dialog sprays the brush colour, white.
    ed.click_pen_bar("Button7")
    s.wait_window("Canvas Pixels-Setup")
    s.key("Escape")
    s.wait_until(lambda: s.accessible("label", "ok!", app="Pintora", timeout=1), timeout=5)
    s.key("Return")
    s.settle(quiet=0.3)
    ed.expect_card({}, what="card after (*) cancelled")
    ed.click_pen_bar("Button7")
    s.wait_window("Canvas Pixels-Setup")
    s.key("alt+w")
    s.wait_window("Farbe")
    s.key("Escape")
    s.settle(quiet=0.3)
    shot = ed.card_screenshot()
    changed = [(x, y) for (x, y), c in card_pixels() if c != standard.getpixel((x, y))]
    e2e.check(len(changed) > 1000, f"(*) changed only {len(changed)} pixels")
    e2e.check(all(shot.getpixel(p) == WHITE for p in changed),
              "(*) after Cancel in the colour dialog sprayed another colour than the brush's")
    undo("(*)")


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
