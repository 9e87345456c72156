#!/usr/bin/python3
"""Drives Keyvane through the accessibility tree, as a screen reader does: finds the text box, the
progress bar and the buttons "Reset" and "Exit" by role and name, types into the box, presses
"Reset" through its action, reads the progress bar back and ends the program with "Exit". Exits
0 on success, 1 on a failure, 77 when the accessibility library is missing."""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

TIMEOUT = 15.0


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, or fails the test."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            result = probe()
        except Exception:  # the tree may be rebuilt while it is read
            result = None
        if result:
            return result
        time.sleep(0.1)
    print("FAIL: timed out waiting for " + what)
    sys.exit(1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def find(root, role, name=None):
    """The first node of the role (and name) in the tree, depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
        stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    action.doAction(index)


def progress(bar):
    return bar.queryValue().currentValue


def main():
    app = wait_for("the application Keyvane", lambda: application("Keyvane"))
    # The box is named by the status line under it, the bar by what it counts.
    box = wait_for("the text box", lambda: find(app, "text", "Start typing to begin test"))
    reset = wait_for('the button "Reset"', lambda: find(app, "push button", "Reset"))
    exit_button = wait_for('the button "Exit"', lambda: find(app, "push button", "Exit"))
    wait_for('the label "Start typing to begin test"',
             lambda: find(app, "label", "Start typing to begin test"))
    bar = wait_for("the progress bar", lambda: find(app, "progress bar", "Test progress"))

    # Type into the box: the keys start the test.
    box.queryComponent().grabFocus()
    wait_for("the focus in the text box", lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
    pyatspi.Registry.generateKeyboardEvent(0, "hello", pyatspi.KEY_STRING)
    wait_for("the typed text", lambda: box.queryText().getText(0, -1) == "hello")
    wait_for('the label "Test Started"', lambda: find(app, "label", "Test Started"))
    wait_for("the box named by the new status", lambda: box.name == "Test Started")
    # The bar steps once a second while the test runs.
    wait_for("the progress bar to reach 2", lambda: progress(bar) >= 2)

    # Reset puts the bar back to the start; the test goes on running.
    before = progress(bar)
    press(reset)
    wait_for("the progress bar back at the start",
             lambda: progress(bar) < before and progress(bar) <= 1)

    # Exit ends the program: it leaves the accessibility tree.
    press(exit_button)
    wait_for("the program to end", lambda: application("Keyvane") is None)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
