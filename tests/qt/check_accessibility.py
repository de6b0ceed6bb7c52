"""Reads the accessibility tree of `dremal show FORM` over AT-SPI and checks role, name and state
of each control of a form of every kind (every_kind.form.json), and the values of the drop-downs.

Run inside a D-Bus session on an X display, with Qt's accessibility on:
  xvfb-run -a dbus-run-session -- python3 check_accessibility.py DREMAL FORM
(QT_QPA_PLATFORM=xcb, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). Exits 0 when every check holds, 1 with
the failed checks listed, 77 when pyatspi is missing (the test is skipped)."""
import os
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("pyatspi is missing (python3-pyatspi)")
    sys.exit(77)

WINDOW = "Every kind"
TIMEOUT_SECONDS = 30

# (role, name, states it has, states it has not); the first node of that role and name.
EXPECTED = [
    ("text", "Quantity", {"editable", "enabled"}, {"read only"}),
    ("text", "txtTotal", set(), {"enabled", "sensitive"}),
    ("text", "Attachment", {"editable"}, set()),
    ("combo box", "City", {"enabled"}, {"read only"}),
    ("text", "City", {"editable", "enabled"}, {"read only"}),  # the drop-down combo's edit field
    ("combo box", "Shipping", {"enabled"}, {"read only"}),
    ("combo box", "cboRegion", {"read only"}, set()),  # locked
    ("text", "cboRegion", {"read only"}, {"editable"}),
    ("combo box", "ddlSize", {"read only"}, set()),  # locked
    ("list", "Slot", {"enabled"}, set()),
    ("list item", "Evening", {"selected"}, set()),
    ("list item", "Morning", set(), {"selected"}),
    ("check box", "Gift wrap", {"checked"}, set()),
    ("radio button", "Rush order", {"checked"}, set()),
    ("radio button", "Cash", set(), {"checked"}),
    ("radio button", "Card", {"checked"}, set()),
    ("text", "Notes", {"editable", "multi line"}, {"read only"}),
    ("text", "txtCode", {"read only"}, set()),
    ("list", "mvColumns lstLeft", set(), set()),
    ("list", "mvColumns lstRight", set(), set()),
    ("push button", "Move all to the right", set(), set()),
    ("push button", "Move to the left", set(), set()),
    ("push button", "Move to the bottom", set(), set()),
]
# Names that must not be in the tree: hidden widgets (MoveList's lstDummy, the surfaces of the
# controls invisible at run time).
ABSENT = ["mvColumns lstDummy", "shSettings", "fhForm", "dlgFile", "msgAsk"]
# Roles whose nodes must not have these names: a combo box named after the text it shows, as
# Qt alone would name it.
NOT_NAMED = [("combo box", "Tokyo"), ("combo box", "Express"), ("combo box", "South"),
             ("combo box", "Small")]
# The descriptions of nodes whose names are not their captions.
DESCRIBED = [("push button", "Move all to the right", "Move all to the right")]
# The text a node shows, its value: what its Text interface reads.
VALUES = [("combo box", "City", "Tokyo"), ("text", "City", "Tokyo"),
          ("combo box", "Shipping", "Express"), ("combo box", "cboRegion", "South"),
          ("text", "cboRegion", "South"), ("combo box", "ddlSize", "Small")]


def states_of(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def walk(node, out, depth=0):
    if node is None or depth > 40:
        return
    out.append(node)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out, depth + 1)


def find_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == WINDOW:
                return window
    return None


def main():
    dremal, form = sys.argv[1], sys.argv[2]
    shown = subprocess.Popen([dremal, "show", form])
    try:
        window = None
        deadline = time.time() + TIMEOUT_SECONDS
        while window is None and time.time() < deadline:
            time.sleep(0.5)
            window = find_window()
        if window is None:
            print("no window named %r in the accessibility tree" % WINDOW)
            return 1
        nodes = []
        walk(window, nodes)
        failures = []
        for role, name, has, has_not in EXPECTED:
            node = next((n for n in nodes if n.getRoleName() == role and n.name == name), None)
            if node is None:
                failures.append("no %s named %r" % (role, name))
                continue
            states = states_of(node)
            if not has <= states or has_not & states:
                failures.append("%s %r: states %s" % (role, name, sorted(states)))
        for role, name, description in DESCRIBED:
            node = next((n for n in nodes if n.getRoleName() == role and n.name == name), None)
            if node is None or node.description != description:
                failures.append("%s %r: description %r" %
                                (role, name, None if node is None else node.description))
        for name in ABSENT:
            if any(n.name == name for n in nodes):
                failures.append("%r is in the tree" % name)
        for role, name in NOT_NAMED:
            if any(n.getRoleName() == role and n.name == name for n in nodes):
                failures.append("a %s is named %r" % (role, name))
        for role, name, value in VALUES:
            node = next((n for n in nodes if n.getRoleName() == role and n.name == name), None)
            text = None if node is None else text_of(node)
            if text != value:
                failures.append("%s %r: value %r" % (role, name, text))
        if failures:
            print("\n".join(failures))
            print("tree:")
            for n in nodes:
                print("  %s %r %s" % (n.getRoleName(), n.name, sorted(states_of(n))))
            return 1
        checks = [EXPECTED, DESCRIBED, ABSENT, NOT_NAMED, VALUES]
        print("%d checks passed" % sum(len(c) for c in checks))
        return 0
    finally:
        shown.terminate()
        shown.wait()


if __name__ == "__main__":
    sys.exit(main())
