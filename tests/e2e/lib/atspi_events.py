#!/usr/bin/python3
"""Writes every text event a screen reader would get from an application, one line each, to
the file given: "text-changed:insert OFFSET LENGTH TEXT", "text-changed:delete ...", and the
same for other text events, as the accessibility bus delivers them. Runs until killed; the
file starts with "listening" once the listener is in place."""
import signal
import sys

import pyatspi

app_name, out_path = sys.argv[1:3]
out = open(out_path, "w", buffering=1, encoding="utf-8")


def heard(event):
    try:
        app = event.host_application
        if app is None or app.name != app_name:
            return
        data = event.any_data if isinstance(event.any_data, str) else ""
        out.write(f"{event.type} {event.detail1} {event.detail2} {data}\n")
    except Exception:  # an object that went away meanwhile
        pass


for kind in ("object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
             "object:property-change:accessible-name", "object:property-change:accessible-description",
             "object:property-change:accessible-value", "object:text-attributes-changed"):
    pyatspi.Registry.registerEventListener(heard, kind)
signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
out.write("listening\n")
pyatspi.Registry.start()
