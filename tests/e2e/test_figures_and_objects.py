"""The figure panel and the object editor through real X input: "Form Create" opens the panel, a
smaller radius and "Ellipse" and "Rectangle" draw the azure figure on the standard card, a centre
value of 0 ends in the "Division durch Null." box; the object editor's "Color-tr Cut" takes the
card's corner into the object picture, which the tick then offers other programs on the
clipboard, "Save as" and "Open" write and read it, and "Edit1" stamps it. Text another program
put on the clipboard is still there several ticks later."""

import io
import os
import time

from PIL import Image

import e2e

AZURE = (0, 128, 255)
BLUE = (0, 0, 255)


def shot(s: e2e.Session, name: str) -> Image.Image:
    """A screenshot, also kept among the artefacts so that a person can look at it."""
    image = s.screenshot()
    if os.environ.get("E2E_KEEP_SCREENSHOTS"):
        image.save(os.path.join(e2e.artifacts_dir(), f"figures_and_objects-{name}.png"))
    return image


def press(s: e2e.Session, name: str, opens_dialog: bool = False) -> None:
    box = s.accessible_box(s.accessible("push button", name))
    s.click(*box.center)
    # A screenshot taken while a window is being mapped can fail; a dialog is waited for by its
    # title instead.
    if not opens_dialog:
        s.settle()


def figure_panel(s: e2e.Session, card: e2e.Box) -> None:
    press(s, "Form Create")
    ellipse = s.accessible_box(s.accessible("push button", "Ellipse"))
    panel = e2e.Box(ellipse.left - 192, ellipse.top - 96, 289, 217)
    # The radius up-down's left arrow, twenty times: 30 becomes 10, the corner (100, 100).
    s.click(*panel.at(60, 184), repeat=20)
    time.sleep(0.2)
    s.click(*ellipse.center)
    s.settle()
    after = shot(s, "ellipse")
    # The box runs from (100, 100) to the smaller client dimension (beyond the 400 x 300 card).
    e2e.check(after.getpixel(card.at(250, 250)) == AZURE,
              f"no azure inside the circle: {after.getpixel(card.at(250, 250))}")
    e2e.check(after.getpixel(card.at(50, 50)) != AZURE, "the circle reaches beyond its box")

    s.key("ctrl+u")  # "<< Undo"
    s.settle()
    e2e.check(shot(s, "undone").getpixel(card.at(250, 250)) != AZURE, "Undo left the circle")

    press(s, "Form Create")
    press(s, "Rectangle")
    after = shot(s, "rectangle")
    e2e.check(after.getpixel(card.at(100, 150)) == BLUE, "no blue outline at x = 100")
    e2e.check(after.getpixel(card.at(101, 101)) == AZURE, "the square's inside is not azure")

    # a down to 0: the division fails, and the error box says so.
    press(s, "Form Create")
    s.click(*panel.at(48, 96))
    time.sleep(0.2)
    press(s, "Ellipse", opens_dialog=True)
    box = s.wait_window("^Pintora$", timeout=5)
    s.accessible("label", "Division durch Null.")
    s.settle()
    shot(s, "division")
    s.key("Return")
    s.wait_window_gone(box)


def object_editor(s: e2e.Session) -> None:
    form_create = s.accessible_box(s.accessible("push button", "Form Create"))
    # The pen button shows the pen bar, where "Edit" opens the object editor.
    s.click(form_create.left - 208 + 12, form_create.top + 12)
    s.settle()
    press(s, "Edit")
    shot(s, "object-editor")
    # The pen bar moved the card to the right; its top-left corner is still the standard card's.
    card = s.locate(e2e.standard_card().crop((0, 0, 96, 96)), timeout=5)
    # A colour-filtered cut with the dialog cancelled: the card's own colours. (The screen shows
    # the placement marker over the card's corner, so the file's pixels are the reference.)
    corner = e2e.standard_card().convert("RGB").crop((0, 0, 16, 17))
    press(s, "Color-tr Cut", opens_dialog=True)
    dialog = s.wait_window("Farbe|Colou?r", timeout=5)
    s.key("Escape")
    s.wait_window_gone(dialog)
    s.settle()

    def clipboard_object():
        data = s.clipboard_get("image/png")
        return Image.open(io.BytesIO(data)).convert("RGB") if data else None

    # Within a tick or two, the object picture is what the clipboard offers.
    e2e.check(s.wait_until(lambda: (lambda image: image is not None and
                                    image.tobytes() == corner.tobytes())(clipboard_object()),
                           timeout=5),
              "the clipboard does not offer the cut object picture")
    shot(s, "cut")

    saved = os.path.join(s.temp, "object.bmp")
    press(s, "Save as", opens_dialog=True)
    dialog = s.wait_window("Save|Speichern", timeout=5)
    s.type(saved)
    s.key("Return")
    s.wait_window_gone(dialog)
    e2e.check(s.wait_until(lambda: os.path.exists(saved), timeout=5), "Save as wrote nothing")
    e2e.check(Image.open(saved).convert("RGB").tobytes() == corner.tobytes(),
              "the saved object is not the card's corner")
    saved_bytes = open(saved, "rb").read()

    press(s, "Open", opens_dialog=True)
    dialog = s.wait_window("Open|Öffnen", timeout=5)
    s.type(saved)
    s.key("Return")
    s.wait_window_gone(dialog)
    s.settle()
    press(s, "OK")
    press(s, "Edit1")
    shot(s, "stamped")

    # The card's Save does not write over the object's file: it asks for a name.
    card_file = os.path.join(s.temp, "card.bmp")
    s.menu("f")
    s.settle()
    item = s.accessible_box(s.accessible("menu item", "Save"))
    s.click(*item.center)
    dialog = s.wait_window("Save|Speichern", timeout=5)
    s.type(card_file)
    s.key("Return")
    s.wait_window_gone(dialog)
    e2e.check(s.wait_until(lambda: os.path.exists(card_file), timeout=5), "the card was not saved")
    e2e.check(open(saved, "rb").read() == saved_bytes, "the object's file was overwritten")
    written = Image.open(card_file).convert("RGB")
    e2e.check(written.crop((10, 10, 26, 27)).tobytes() == corner.tobytes(),
              "Edit1 did not stamp the object at (10, 10)")
    e2e.check(written.getpixel((40, 40)) == e2e.standard_card().convert("RGB").getpixel((40, 40)),
              "the stamp reached beyond its size")


def clipboard_text_survives(s: e2e.Session) -> None:
    s.clipboard_set(b"copied in another program", target="UTF8_STRING")
    time.sleep(4)
    e2e.check(s.clipboard_get("UTF8_STRING") == b"copied in another program",
              "the text copied in another program was replaced")


def test(s: e2e.Session) -> None:
    s.start("Pintora", cwd=s.workdir())
    card = s.locate(e2e.standard_card(), timeout=5)
    figure_panel(s, card)
    object_editor(s)
    clipboard_text_survives(s)


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
