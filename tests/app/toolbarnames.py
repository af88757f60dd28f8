"""Prints the names the accessibility bus announces for Brevix's toolbar buttons."""
import sys
import time

import pyatspi


def buttons(node, found):
    if node is None:
        return
    if node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX):
        found.append(node)
    for i in range(node.childCount):
        buttons(node.getChildAtIndex(i), found)


def main():
    deadline = time.time() + 30
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Brevix":
                found = []
                buttons(app, found)
                names = [b.name for b in found]
                if len(names) >= 10:
                    print("\n".join(names))
                    return 0
        time.sleep(0.5)
    seen = []
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None:
            found = []
            buttons(app, found)
            seen.append("%s (%d buttons: %s)" % (app.name, len(found), ", ".join(b.name for b in found)))
    print("Brevix's toolbar did not appear on the accessibility bus; seen: " + "; ".join(seen),
          file=sys.stderr)
    return 1


sys.exit(main())
