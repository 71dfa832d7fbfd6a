#!/usr/bin/python3
"""The desktop portal's settings (org.freedesktop.portal.Settings) on the
session bus, as xdg-desktop-portal gives them in a GNOME session, holding only
the values it is given:

    with portal.settings({(GROUP, KEY): "GVARIANT TEXT", ...}) as settings:
        settings.change(GROUP, KEY, "GVARIANT TEXT")   told to those who listen

As a command, serves them until its standard input ends; each line read,
GROUP KEY VALUE, changes one.
Usage: portal.py GROUP KEY VALUE ..."""
import contextlib
import subprocess
import sys

from gi.repository import Gio, GLib

NAME, PATH, INTERFACE = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", \
    "org.freedesktop.portal.Settings"
XML = f"""<node><interface name="{INTERFACE}">
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{{sa{{sv}}}}" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
</interface></node>"""


@contextlib.contextmanager
def settings(values):
    """The portal in a process of its own on this process's session bus, once it owns its name."""
    args = [a for (group, key), value in values.items() for a in (group, key, value)]
    proc = subprocess.Popen([sys.executable, __file__, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True)
    try:
        if proc.stdout.readline() != "ready\n":
            raise RuntimeError(f"the settings portal ended with status {proc.wait()} before it was ready")
        yield _Settings(proc)
    finally:
        proc.stdin.close()
        proc.wait()


class _Settings:
    def __init__(self, proc):
        self._proc = proc

    def change(self, group, key, value):
        self._proc.stdin.write(f"{group} {key} {value}\n")
        self._proc.stdin.flush()
        if self._proc.stdout.readline() != "changed\n":
            raise RuntimeError(f"the settings portal did not take {group} {key} {value}")


def serve(values):
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]

    def call(connection, sender, path, interface, method, args, invocation):
        if method == "ReadAll":
            patterns = args.unpack()[0] or [""]
            found = {}
            for (group, key), value in values.items():
                if any(group == p or (p.endswith("*") and group.startswith(p[:-1])) or not p for p in patterns):
                    found.setdefault(group, {})[key] = value
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        value = values.get(tuple(args.unpack()))
        if value is None:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
        else:
            # Read, older than ReadOne, wraps the value in one variant more.
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value) if method == "Read" else value,)))

    def get(connection, sender, path, interface, prop):
        return GLib.Variant("u", 2)

    bus.register_object(PATH, info, call, get, None)

    def changed(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        group, key, text = line.rstrip("\n").split(" ", 2)
        values[group, key] = GLib.Variant.parse(None, text, None, None)
        bus.emit_signal(None, PATH, INTERFACE, "SettingChanged", GLib.Variant("(ssv)", (group, key,
                                                                                       values[group, key])))
        bus.flush_sync(None)
        print("changed", flush=True)
        return True

    def owned(*_):
        GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                          GLib.IOCondition.IN | GLib.IOCondition.HUP, changed)
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, owned, lambda *_: loop.quit())
    loop.run()


def main(argv):
    if len(argv) % 3:
        sys.exit(__doc__)
    serve({(argv[i], argv[i + 1]): GLib.Variant.parse(None, argv[i + 2], None, None)
           for i in range(0, len(argv), 3)})


if __name__ == "__main__":
    main(sys.argv[1:])
