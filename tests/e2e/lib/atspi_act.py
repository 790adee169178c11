#!/usr/bin/python3
"""Acts on a control of an application over AT-SPI, as assistive software would, once the
control is there (within 15 seconds): "set-text NAME TEXT" fills a text box, "press NAME"
presses a button, "where NAME" prints the middle of a button as "X Y" within its window, "text
NAME" prints what a text box reads, "size TITLE" prints the width and height of the top-level
window so titled. Works where no input can be faked and no window can be found otherwise: on Wayland."""
import sys
import time

import pyatspi

from atspi_roles import role_of


def spaced_out(name):
    """A caption's name without the spaces that pad it out (U+3000 in 終　　了)."""
    return name.replace("\u3000", "").replace(" ", "")


def find(app_name, name, windows_only=False, buttons_only=False):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != app_name:
            continue
        stack = list(app) if windows_only else [app]
        while stack:
            node = stack.pop()
            try:
                role = role_of(node)
                if buttons_only and role != "push button":
                    pass
                elif spaced_out(node.name) == spaced_out(name) and role != "label":
                    return node
                if not windows_only:
                    stack.extend(child for child in node if child is not None)
            except Exception:  # a node that went away while we walked
                continue
    return None


def main():
    app_name, action, name = sys.argv[1:4]
    deadline = time.time() + 15
    while time.time() < deadline:
        node = find(app_name, name, windows_only=action == "size", buttons_only=action in ("press", "where"))
        if node is not None:
            if action == "set-text":
                return 0 if node.queryEditableText().setTextContents(sys.argv[4]) else 1
            if action == "text":
                print(node.queryText().getText(0, -1))
                return 0
            if action == "size":
                print(*node.queryComponent().getSize())
                return 0
            if action == "where":
                # From the screen's corners of both: Qt 6.4 answers window coordinates as
                # the screen's.
                window = node
                while window.parent is not None and role_of(window.parent) != "application":
                    window = window.parent
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x - origin.x + box.width // 2, box.y - origin.y + box.height // 2)
                return 0
            node.queryAction().doAction(0)
            return 0
        time.sleep(0.1)
    print(f"no control named {name}")
    return 1


sys.exit(main())
