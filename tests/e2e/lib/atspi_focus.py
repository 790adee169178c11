#!/usr/bin/python3
"""Waits until the control that has the keyboard focus in an application, as a screen reader
is told of it over AT-SPI, is "role:name" (the deepest focused node); prints what has the
focus when it does not come within 10 seconds. A push button is "button" on newer AT-SPI
(2.56) and "push button" on older (2.46): either names both."""
import sys
import time

import pyatspi

from atspi_roles import role_of


def focused(node):
    try:
        for child in node:
            if child is not None and child.getState().contains(pyatspi.STATE_FOCUSED):
                return focused(child)
            if child is not None and role_of(child) in ("frame", "dialog", "application", "filler", "panel",
                                                             "tool bar", "window"):
                found = focused(child)
                if found is not None:
                    return found
        return node if node.getState().contains(pyatspi.STATE_FOCUSED) else None
    except Exception:  # a node that went away while we walked
        return None


def main():
    app_name, wanted = sys.argv[1:3]
    deadline = time.time() + 10
    now = None
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == app_name:
                node = focused(app)
                now = f"{role_of(node)}:{node.name}" if node is not None else None
        if now == wanted:
            return 0
        time.sleep(0.05)
    print(f"focus on {now}, not on {wanted}")
    return 1


sys.exit(main())
