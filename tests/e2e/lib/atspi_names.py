#!/usr/bin/python3
"""Waits until the accessibility tree of an application holds every name given, as a
screen reader would read it over AT-SPI; prints the names it could not find. After --roles,
each is "role:name", a node of that role with that name ("status bar:...", "dialog:..."),
"role:name:modal" one that is also modal, or "!role": no node of that role inside a window."""
import sys
import time

import pyatspi

from atspi_roles import role_of


def names_of(app, with_roles):
    found = set()
    stack = [(app, 0)]
    while stack:
        node, depth = stack.pop()
        try:
            role = role_of(node)
            if node.name:
                found.add(f"{role}:{node.name}" if with_roles else node.name)
                if with_roles and node.getState().contains(pyatspi.STATE_MODAL):
                    found.add(f"{role}:{node.name}:modal")
            if depth >= 2:
                found.add(f"!{role}")
            stack.extend((child, depth + 1) for child in node if child is not None)
        except Exception:  # a node that went away while we walked
            continue
    return found


def main():
    app_name, wanted = sys.argv[1], sys.argv[2:]
    with_roles = wanted[:1] == ["--roles"]
    wanted = set(wanted[1:] if with_roles else wanted)
    absent = {name for name in wanted if name.startswith("!")}
    wanted -= absent
    deadline = time.time() + 15
    missing, present = wanted, absent
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == app_name:
                found = names_of(app, with_roles)
                missing, present = wanted - found, absent & found
        if not missing and not present:
            return 0
        time.sleep(0.2)
    if missing:
        print("not read: " + ", ".join(sorted(missing)))
    if present:
        print("read inside a window: " + ", ".join(sorted(name[1:] for name in present)))
    return 1


sys.exit(main())
