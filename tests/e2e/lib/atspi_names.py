#!/usr/bin/python3
"""Waits until the accessibility tree of an application holds every name given, as a
screen reader would read it over AT-SPI; prints the names it could not find. After --roles,
each is "role:name", a node of that role with that name ("status bar:...", "dialog:...")."""
import sys
import time

import pyatspi


def names_of(app, with_roles):
    found = set()
    stack = [app]
    while stack:
        node = stack.pop()
        try:
            if node.name:
                found.add(f"{node.getRoleName()}:{node.name}" if with_roles else node.name)
            stack.extend(child for child in node if child is not None)
        except Exception:  # a node that went away while we walked
            continue
    return found


def main():
    app_name, wanted = sys.argv[1], sys.argv[2:]
    with_roles = wanted[:1] == ["--roles"]
    wanted = set(wanted[1:] if with_roles else wanted)
    deadline = time.time() + 15
    missing = wanted
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == app_name:
                missing = wanted - names_of(app, with_roles)
        if not missing:
            return 0
        time.sleep(0.2)
    print("not read: " + ", ".join(sorted(missing)))
    return 1


sys.exit(main())
