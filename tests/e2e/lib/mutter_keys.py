#!/usr/bin/python3
"""Presses keys as a keyboard plugged into mutter would, through its remote-desktop service on
the session bus: what a Wayland compositor gives its windows cannot be faked from outside any
other way. Reads one key chord a line ("alt+F4", "Return", "a") from stdin until it closes."""
import sys

from gi.repository import Gio, GLib

KEYSYMS = {"Return": 0xff0d, "Escape": 0xff1b, "Tab": 0xff09, "Left": 0xff51, "Up": 0xff52, "Right": 0xff53,
           "Down": 0xff54, "alt": 0xffe9, "shift": 0xffe1, "ctrl": 0xffe3,
           **{f"F{n}": 0xffbe + n - 1 for n in range(1, 13)}}
SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, args=None):
    return bus.call_sync(SERVICE, path, interface, method, args, None, Gio.DBusCallFlags.NONE, -1, None)


def keysym(name):
    return KEYSYMS[name] if name in KEYSYMS else ord(name)


def main():
    session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession").unpack()[0]
    call(session, SESSION, "Start")
    for line in sys.stdin:
        syms = [keysym(name) for name in line.strip().split("+") if name]
        for sym in syms:
            call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, True)))
        for sym in reversed(syms):
            call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, False)))
    call(session, SESSION, "Stop")
    return 0


sys.exit(main())
