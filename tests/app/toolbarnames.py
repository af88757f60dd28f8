"""Prints how the accessibility bus announces Brevix's toolbar buttons and menu
bar titles: one line each, role and name ("push button|Sort Z to A")."""
import sys
import time

import pyatspi

BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX)


def collect(node, buttons, titles, in_bar=False):
    if node is None:
        return
    role = node.getRole()
    if role in BUTTONS:
        buttons.append(node)
    if in_bar and role == pyatspi.ROLE_MENU_ITEM or in_bar and role == pyatspi.ROLE_MENU:
        titles.append(node)
        return
    for i in range(node.childCount):
        collect(node.getChildAtIndex(i), buttons, titles, role == pyatspi.ROLE_MENU_BAR)


def line(node):
    return "%s|%s" % (node.getRoleName(), node.name)


def main():
    deadline = time.time() + 30
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Brevix":
                buttons, titles = [], []
                collect(app, buttons, titles)
                if len(buttons) >= 10 and len(titles) >= 4:
                    print("\n".join(line(n) for n in buttons + titles))
                    return 0
        time.sleep(0.5)
    seen = []
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None:
            buttons, titles = [], []
            collect(app, buttons, titles)
            seen.append("%s (%s)" % (app.name, ", ".join(line(n) for n in buttons + titles)))
    print("Brevix's toolbar and menus did not appear on the accessibility bus; seen: "
          + "; ".join(seen), file=sys.stderr)
    return 1


sys.exit(main())
