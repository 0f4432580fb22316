#!/usr/bin/python3
"""A stand-in for systemd-timedated on a private bus: org.freedesktop.timedate1 at /org/freedesktop/timedate1
with the one property the clock reads, NTPSynchronized, read from the file given at every Get ("yes" or
"no")."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.timedate1"
PATH = "/org/freedesktop/timedate1"
PROPERTIES = "org.freedesktop.DBus.Properties"


class Timedated(dbus.service.Object):
    def __init__(self, bus, answer_file):
        super().__init__(bus, PATH)
        self.answer_file = answer_file

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != NAME or name != "NTPSynchronized":
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")
        with open(self.answer_file) as answer:
            return dbus.Boolean(answer.read().strip() == "yes")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    name = dbus.service.BusName(NAME, bus)
    service = Timedated(bus, sys.argv[2])
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
