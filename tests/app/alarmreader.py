"""Reads Brevix's alarm window as a screen reader finds it on the accessibility bus, opens
its repeat dialog through the bus and reads the count there. Prints one JSON object."""
import json
import sys
import time

import pyatspi


def brevix():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Brevix":
            return app
    return None


def window(name):
    app = brevix()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name.startswith(name) and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def wait_for(find, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def find(node, role, name=None):
    if node is None:
        return None
    if node.getRole() == role and (name is None or node.name == name):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, name)
        if found is not None:
            return found
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def press(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return True
    action.doAction(0)
    return True


def main():
    result = {}
    alarm = wait_for(lambda: window("Brevix Alarm!"))
    if alarm is None:
        print(json.dumps({"error": "no alarm window on the accessibility bus"}))
        return 1
    result["role"] = alarm.getRoleName()
    result["name"] = alarm.name
    result["description"] = alarm.description
    box = find(alarm, pyatspi.ROLE_TEXT)
    result["box"] = text_of(box) if box is not None else None
    # The second is over before the repeat dialog is asked for.
    time.sleep(1.5)
    repeat = find(alarm, pyatspi.ROLE_PUSH_BUTTON, "Repeat...")
    press(repeat)
    dialog = wait_for(lambda: window("Brevix Alarm! - Repeat"))
    if dialog is None:
        result["error"] = "the repeat dialog did not come"
        print(json.dumps(result))
        return 1
    count = wait_for(lambda: find(dialog, pyatspi.ROLE_TEXT))
    text = count.queryText()
    result["countName"] = count.name
    result["count"] = text.getText(0, -1)
    attributes, start, end = text.getAttributeRun(0)
    result["countRun"] = text.getText(start, end)
    print(json.dumps(result))
    return 0


sys.exit(main())
