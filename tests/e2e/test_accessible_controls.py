"""Both programs as a screen reader sees them, through the accessibility bus: every control has
a role and a name (glyph buttons by the tool, pen style, hatch or colour they stand for, up-downs
and their arrows by their value and direction, fields by their labels rather than their
content, pictures with their size in the description), and every speed button can be pressed
through its action with the effect a click has. "Rectangle" pressed through the bus and a drag
with the mouse draw the oracle's rectangle on the card."""

from __future__ import annotations

import pyatspi

import e2e
import pintora

# Roles whose nodes are the toolkit's own structure, not controls: they need no name.
STRUCTURE = {"filler", "separator"}
# Roles whose name is the text they show, which may be empty (the status bar's panels, a
# result line before the first result).
TEXTS = {"label"}

# The speed buttons by the role a screen reader gives them and the name they carry.
SPEED_BUTTONS = [
    ("radio button", "Line"), ("radio button", "Rectangle"), ("radio button", "Ellipse"),
    ("radio button", "Rounded rectangle"), ("radio button", "Fixed figure"),
    ("push button", "Pen bar"), ("push button", "Brush bar"),
    ("radio button", "Solid pen"), ("radio button", "Dashed pen"), ("radio button", "Dotted pen"),
    ("radio button", "Dash-dot pen"), ("radio button", "Dash-dot-dot pen"),
    ("radio button", "Clear pen"), ("push button", "Pen color"),
    ("push button", "Visual"), ("push button", "Protected"),
    ("radio button", "Solid brush"), ("radio button", "Clear brush"),
    ("radio button", "Horizontal hatch"), ("radio button", "Vertical hatch"),
    ("radio button", "Forward diagonal hatch"), ("radio button", "Backward diagonal hatch"),
    ("radio button", "Cross hatch"), ("radio button", "Diagonal cross hatch"),
    ("push button", "Brush color"),
]

# The up-downs: their name and the names of their two arrows (next, then previous).
UP_DOWNS = [
    ("Pen width", "up", "down"), ("Cursor column", "up", "down"), ("Cursor row", "up", "down"),
    ("Center X", "up", "down"), ("Center Y", "up", "down"), ("Radius", "right", "left"),
    ("Object height", "right", "left"), ("Object width", "right", "left"),
]

# The seven fields: their name (or how it starts, for the labels the refresh rewrites) and the
# text they hold at start, which must not be the name.
FIELDS = [
    ("Pen width", "1", False), ("Left:", "1", True), ("Top:", "1", True), ("Total:", "2", True),
    ("Center X", "centerX1", False), ("Center Y", "centerY1", False), ("Radius:", "30", True),
]


def walk(node):
    """Every node below node, with its parent's role."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child, node.getRoleName()
        yield from walk(child)


def unnamed_controls(app) -> list[str]:
    """The nodes that stand for a control but have no name, or that are a bare filler where a
    control should be (a filler without children outside a text box's own viewport)."""
    wrong = []
    for node, parent_role in walk(app):
        role, name = node.getRoleName(), node.name
        if role == "filler":
            if node.childCount == 0 and parent_role != "text":
                wrong.append(f"a bare filler under a {parent_role}")
        elif role not in STRUCTURE | TEXTS and not name:
            wrong.append(f"an unnamed {role} under a {parent_role}")
        elif role == "frame" and parent_role != "application":
            wrong.append(f"a frame {name!r} inside the window")
    return wrong


def find(app, role: str, name, showing: bool = False):
    fits = name if callable(name) else (lambda text: text == name)
    for node, _ in walk(app):
        if node.getRoleName() == role and fits(node.name) and (
                not showing or node.getState().contains(pyatspi.STATE_SHOWING)):
            return node
    return None


def actions(node) -> list[str]:
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node) -> None:
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def checked(node) -> bool:
    return node.getState().contains(pyatspi.STATE_CHECKED)


def showing(node) -> bool:
    return node.getState().contains(pyatspi.STATE_SHOWING)


def application(s: e2e.Session, name: str):
    def search():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None
    app = s.wait_until(search, timeout=10, interval=0.2)
    e2e.check(app is not None, f"{name} is not on the accessibility bus")
    return app


def check_pintora_tree(s: e2e.Session, app) -> None:
    wrong = unnamed_controls(app)
    e2e.check(not wrong, f"Pintora has controls without a role or a name: {wrong[:10]}")

    for role, name in SPEED_BUTTONS:
        node = find(app, role, name)
        e2e.check(node is not None, f"no {role} named {name!r}")
        e2e.check("Press" in actions(node), f"{name!r} has no press action: {actions(node)}")

    for name, forward, back in UP_DOWNS:
        spin = find(app, "spin button", name)
        e2e.check(spin is not None, f"no spin button named {name!r}")
        arrows = [spin.getChildAtIndex(i).name for i in range(spin.childCount)]
        e2e.check(arrows == [f"{name} {forward}", f"{name} {back}"],
                  f"the arrows of {name!r} are named {arrows}")
        value = spin.queryValue()
        e2e.check((value.minimumValue, value.maximumValue) == (0, 100),
                  f"{name!r} runs from {value.minimumValue} to {value.maximumValue}")

    for name, content, labelled in FIELDS:
        field = find(app, "text", lambda text, name=name: text.startswith(name))
        e2e.check(field is not None, f"no field named {name!r}")
        text = s.accessible_text(field)
        e2e.check(text == content, f"the field {field.name!r} holds {text!r}, not {content!r}")
        e2e.check(field.name != content, f"the field is named by its content {content!r}")
        labels = [relation.getTarget(0).name for relation in field.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        e2e.check(labels == ([field.name] if labelled else []),
                  f"the field {field.name!r} is labelled by {labels}")

    card = find(app, "image", "Card")
    e2e.check(card is not None, "the card picture has no name")
    standard = e2e.standard_card()
    size = f"{standard.width} × {standard.height} pixels"
    e2e.check(card.description == size, f"the card is described as {card.description!r}")


def check_presses(s: e2e.Session, ed: pintora.Editor, app) -> None:
    """Each speed button pressed through the bus does what a click does."""
    for name, pane in (("Pen bar", "Pen bar"), ("Brush bar", "Brush bar")):
        button = find(app, "push button", name)
        press(button)
        e2e.check(s.wait_until(lambda: showing(find(app, "panel", pane)), timeout=5),
                  f"pressing {name!r} did not show the {pane}")
        e2e.check(checked(button), f"{name!r} is not shown down after its press")
    for role, name in SPEED_BUTTONS:
        if role != "radio button":
            continue
        button = find(app, role, name)
        press(button)
        e2e.check(s.wait_until(lambda: checked(button), timeout=5),
                  f"pressing {name!r} did not put it down")
    e2e.check(not checked(find(app, "radio button", "Line")),
              "Line is still down after Fixed figure")
    for name, pane in (("Protected", "Undo snapshot"), ("Visual", "Card overview")):
        press(find(app, "push button", name))
        e2e.check(s.wait_until(lambda: showing(find(app, "panel", pane)), timeout=5),
                  f"pressing {name!r} did not show the {pane}")
    for name in ("Pen color", "Brush color"):
        press(find(app, "push button", name))
        dialog = s.wait_window("Farbe", timeout=5)
        s.key("Escape")
        s.wait_window_gone(dialog)
    press(find(app, "push button", "Pen bar"))
    e2e.check(s.wait_until(lambda: not showing(find(app, "panel", "Pen bar")), timeout=5),
              "a second press of 'Pen bar' did not hide the pen bar")


def check_keyvane(s: e2e.Session) -> None:
    s.start("Keyvane")
    app = application(s, "Keyvane")
    wrong = unnamed_controls(app)
    e2e.check(not wrong, f"Keyvane has controls without a role or a name: {wrong}")
    box = find(app, "text", "Start typing to begin test")
    e2e.check(box is not None, "the text box is not named by the status line")
    labels = [relation.getTarget(0).getRoleName() for relation in box.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    e2e.check(labels == ["label"], f"the text box is labelled by {labels}")
    e2e.check(find(app, "progress bar", "Test progress") is not None,
              "the progress bar has no name")
    # The name follows the label: the first key starts the test.
    box.queryComponent().grabFocus()
    s.type("go")
    e2e.check(s.wait_until(lambda: box.name == "Test Started", timeout=5),
              f"the box is named {box.name!r} once the test started")


def test(s: e2e.Session) -> None:
    ed = pintora.Editor(s)
    app = application(s, "Pintora")
    check_pintora_tree(s, app)

    # "Rectangle" through the bus, then a real drag: the oracle's rectangle of golden/shapes.
    rectangle = find(app, "radio button", "Rectangle")
    press(rectangle)
    e2e.check(s.wait_until(lambda: checked(rectangle), timeout=5),
              "pressing 'Rectangle' did not choose it")
    ed.drag_on_card((40, 60), (140, 120))
    expected = {point: colour for point, colour in pintora.runs("shapes").items()
                if point[0] < 150}
    ed.expect_card(expected, what="rectangle pressed through the bus")

    check_presses(s, ed, app)

    # A new card of another size: the description follows.
    ed.focus_card()
    s.menu("f")
    s.settle(quiet=0.2)
    s.key("n")
    dialog = s.wait_window("Bitmap Dimensions", timeout=5)
    box = s.accessible("dialog", "Bitmap Dimensions", app="Pintora", timeout=5)
    wrong = unnamed_controls(box)
    e2e.check(not wrong, f"the dialog has controls without a role or a name: {wrong}")
    for name in ("Width", "Height"):
        e2e.check(find(box, "text", name) is not None, f"no field named {name!r} in the dialog")
    s.type("200")
    s.key("Tab")
    s.type("100")
    s.key("Return")
    s.wait_window_gone(dialog)
    card = find(app, "image", "Card")
    e2e.check(s.wait_until(lambda: card.description == "200 × 100 pixels", timeout=5),
              f"the new card is described as {card.description!r}")

    check_keyvane(s)


if __name__ == "__main__":
    e2e.main(test, accessibility=True)
