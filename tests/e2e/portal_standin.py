#!/usr/bin/python3
"""A stand-in for the desktop portal on a private session bus: org.freedesktop.portal.Desktop with the
GlobalShortcuts interface (version 1: CreateSession, BindShortcuts, ListShortcuts, the signals
Activated, Deactivated and ShortcutsChanged, each request answered by its Request object's Response
signal) and the host registry (org.freedesktop.host.portal.Registry.Register).

Modes: accept (binds every shortcut, the preferred trigger becoming its trigger); decline (the binding's
Response is 1, as when the user cancels the dialog); silent (no call is ever answered); plain (a portal
without GlobalShortcuts). --refuse ID leaves a shortcut out of the binding; --no-registry leaves the
registry interface out.

What it is asked is written to --log, one line each: "register APP_ID", "create-session TOKEN", "bind ID
TRIGGER DESCRIPTION" per shortcut, "list". A test drives it on the bus name org.tavendry.PortalStandIn,
object /, interface org.tavendry.PortalStandIn: Activate(s id) sends Activated and Deactivated for the
id to each session that bound it (a session ends with the connection that made it); Quit() ends the
stand-in, as a portal that crashes."""
import argparse
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
REGISTRY = "org.freedesktop.host.portal.Registry"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "org.tavendry.PortalStandIn"


def caller_part(sender):
    return sender[1:].replace(".", "_")


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.path = path
        self.portal = portal

    @dbus.service.method(SESSION)
    def Close(self):
        self.portal.log("close-session")
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.bus = bus
        self.args = args
        self.sessions = {}  # path -> {id: trigger}
        self.held = []  # answers kept back in silent mode
        self.logfile = open(args.log, "a", buffering=1) if args.log else None

    def log(self, line):
        if self.logfile:
            self.logfile.write(line + "\n")

    def respond(self, sender, options, response, results):
        token = str(options.get("handle_token", "t%d" % time.monotonic_ns()))
        path = "%s/request/%s/%s" % (PATH, caller_part(sender), token)
        request = Request(self.bus, path)
        # The handle goes back first; the answer follows as a signal, as from a real portal.
        GLib.timeout_add(20, lambda: (request.Response(dbus.UInt32(response), results),
                                      request.remove_from_connection(), False)[-1])
        return dbus.ObjectPath(path)

    # org.freedesktop.DBus.Properties
    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v",
                         async_callbacks=("ok", "err"))
    def Get(self, interface, name, ok, err):
        if self.args.mode == "silent":
            self.held.append(ok)
            return
        if interface == SHORTCUTS and name == "version" and self.args.mode != "plain":
            ok(dbus.UInt32(1, variant_level=1))
            return
        err(dbus.exceptions.DBusException("No such interface “%s”" % interface,
                                          name="org.freedesktop.DBus.Error.InvalidArgs"))

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SHORTCUTS and self.args.mode != "plain":
            return {"version": dbus.UInt32(1)}
        return {}

    # org.freedesktop.host.portal.Registry
    @dbus.service.method(REGISTRY, in_signature="sa{sv}", out_signature="",
                         sender_keyword="sender", async_callbacks=("ok", "err"))
    def Register(self, app_id, options, sender, ok, err):
        if self.args.mode == "silent":
            self.held.append(ok)
            return
        if self.args.no_registry:
            err(dbus.exceptions.DBusException("No such interface", name="org.freedesktop.DBus.Error.UnknownMethod"))
            return
        self.log("register %s" % app_id)
        ok()

    # org.freedesktop.portal.GlobalShortcuts
    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        token = str(options.get("session_handle_token", "s"))
        self.log("create-session %s" % token)
        path = "%s/session/%s/%s" % (PATH, caller_part(sender), token)
        session = Session(self.bus, path, self)
        self.sessions[path] = {}

        def gone(owner):  # as a real portal, a session ends with the connection that made it
            if not owner and path in self.sessions:
                self.sessions.pop(path)
                session.remove_from_connection()
        self.bus.watch_name_owner(sender, gone)
        return self.respond(sender, options, 0, {"session_handle": dbus.String(path)})

    def shortcut_list(self, bound):
        return dbus.Array(
            [dbus.Struct((dbus.String(i), dbus.Dictionary({"description": dbus.String(d),
                                                           "trigger_description": dbus.String(t)},
                                                          signature="sv")))
             for i, (d, t) in bound.items()], signature="(sa{sv})")

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        for shortcut_id, properties in shortcuts:
            self.log("bind %s %s %s" % (shortcut_id, properties.get("preferred_trigger", "-"),
                                        properties.get("description", "")))
        if self.args.mode == "decline" or str(session) not in self.sessions:
            return self.respond(sender, options, 1, {})
        bound = {str(i): (str(p.get("description", "")), str(p.get("preferred_trigger", "")))
                 for i, p in shortcuts if str(i) not in self.args.refuse}
        self.sessions[str(session)] = bound
        return self.respond(sender, options, 0, {"shortcuts": self.shortcut_list(bound)})

    @dbus.service.method(SHORTCUTS, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session, options, sender):
        self.log("list")
        bound = self.sessions.get(str(session), {})
        return self.respond(sender, options, 0, {"shortcuts": self.shortcut_list(bound)})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass


class Control(dbus.service.Object):
    def __init__(self, bus, portal, loop):
        super().__init__(bus, "/")
        self.portal = portal
        self.loop = loop

    @dbus.service.method(CONTROL, in_signature="s", out_signature="b")
    def Activate(self, shortcut_id):
        sessions = [path for path, bound in self.portal.sessions.items() if shortcut_id in bound]
        now = dbus.UInt64(time.monotonic_ns() // 1000000)
        for session in sessions:
            self.portal.log("activate %s" % shortcut_id)
            self.portal.Activated(dbus.ObjectPath(session), shortcut_id, now, {})
            self.portal.Deactivated(dbus.ObjectPath(session), shortcut_id, now, {})
        return bool(sessions)

    @dbus.service.method(CONTROL)
    def Quit(self):
        GLib.idle_add(self.loop.quit)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["accept", "decline", "silent", "plain"], default="accept")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--no-registry", action="store_true")
    parser.add_argument("--log")
    args = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    portal = Portal(bus, args)
    Control(bus, portal, loop)
    # The control name first: once the portal's name is owned, the test may drive it at once.
    names = [dbus.service.BusName(CONTROL, bus, do_not_queue=True)]
    names.append(dbus.service.BusName(PORTAL, bus, do_not_queue=True))  # held while the names are referenced
    print("ready", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
