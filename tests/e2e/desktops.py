"""The desktops the end-to-end tests run the program in, each a context
manager on the private home, bus and runtime folder of the process that
starts it (session.py):

    with desktops.openbox(env, title_layout) as wm:   openbox on env's DISPLAY

and GNOME's compositor as a GNOME Wayland session runs it, with no display of
the machine's: mutter headless on a virtual monitor, with its Xwayland.

What the screen shows comes from mutter's screen cast (org.gnome.Mutter.ScreenCast,
through a private PipeWire and WirePlumber, read by GStreamer's pipewiresrc), so
it is what mutter composites, frames and all; keys and the pointer go in through
its remote desktop (org.gnome.Mutter.RemoteDesktop), as from a user's devices.

    with desktops.mutter(env, size, scale) as gnome:
        gnome.env      what a GNOME Wayland session gives the programs it starts
        gnome.scale    the monitor's scale; the screen and the pointer are in its pixels
        gnome.input    press(), pointer(), button(), click(): session.Input's ways
        gnome.shot(x, y, width, height), gnome.save(path), gnome.log_path
"""
import contextlib
import glob
import os
import re
import struct
import subprocess
import threading
import time
import zlib

from gi.repository import Gio, GLib

import session
from common import DEADLINE, KEY_HOLD, Failure, Timeout, wait_until
from displays import _accepts, _stop, open_display

OPENBOX_CONFIG = "/etc/xdg/openbox/rc.xml"
SIZE = (1024, 768)
BTN_LEFT = 0x110  # the kernel's code for the first button
REMOTE_DESKTOP, SCREEN_CAST = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast"
DISPLAY_CONFIG = "org.gnome.Mutter.DisplayConfig"
# What Debian's GNOME session turns on, and what a fractional scale needs;
# mutter 51 has them always, and no such setting.
FRACTIONAL_FEATURES = ("scale-monitor-framebuffer", "xwayland-native-scaling")


class _Bus:
    """A connection of its own to the session bus, with its own main context,
    so its signals wait for nobody else's loop; mutter ends the remote desktop
    session when this connection goes."""

    def __init__(self):
        self.context = GLib.MainContext()
        self.context.push_thread_default()
        try:
            address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION)
            self.connection = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        finally:
            self.context.pop_thread_default()

    def call(self, name, path, interface, method, args=None):
        reply = self.connection.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                                          int(DEADLINE * 1000))
        return reply.unpack() if reply else ()

    def owned(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         GLib.Variant("(s)", (name,)))[0]

    def property(self, name, path, interface, prop):
        return self.call(name, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (interface, prop)))[0]

    def wait_signal(self, name, path, interface, signal, start):
        """Calls start() and returns the arguments of the first such signal after it."""
        got = []
        self.context.push_thread_default()
        try:
            token = self.connection.signal_subscribe(name, interface, signal, path, None, Gio.DBusSignalFlags.NONE,
                                                     lambda *a: got.append(a[5].unpack()))
            start()
            wait_until(lambda: self.context.iteration(False) or got, f"mutter's {signal} on {path}")
            self.connection.signal_unsubscribe(token)
            return got[0]
        finally:
            self.context.pop_thread_default()

    def close(self):
        self.connection.close_sync(None)


class RemoteInput:
    """Keys by their keysyms and the pointer, in mutter's remote desktop
    session, with session.Input's ways: keys pressed, held and released."""

    def __init__(self, bus, session_path, stream_path, x):
        self._bus, self._session, self._stream, self._x = bus, session_path, stream_path, x

    def _notify(self, method, signature, *args):
        self._bus.call(REMOTE_DESKTOP, self._session, REMOTE_DESKTOP + ".Session", method,
                       GLib.Variant(signature, args))

    def press(self, *names, hold=KEY_HOLD):
        """Presses keys by their keysym names in order, holds them as a person
        does, and releases them in reverse; returns when they were pressed."""
        from Xlib import XK
        syms = []
        for name in names:
            sym = XK.string_to_keysym(name)
            if not sym:
                raise Failure(f"no keysym {name}")
            syms.append(sym)
        when = time.time()
        for sym in syms:
            self._notify("NotifyKeyboardKeysym", "(ub)", sym, True)
        time.sleep(hold)
        for sym in reversed(syms):
            self._notify("NotifyKeyboardKeysym", "(ub)", sym, False)
        return when

    def pointer(self, x, y):
        """Moves the pointer to x, y on the screen, over one of Xwayland's
        windows. mutter gives a button to the window it last found under the
        pointer, which may be from before the move: this waits until Xwayland
        has the pointer there."""
        self.move(x, y)

        def there():
            at = self._x.screen().root.query_pointer()
            return (at.root_x, at.root_y) == (x, y)
        wait_until(there, f"Xwayland to have the pointer at {x},{y}")

    def move(self, x, y):
        """Moves the pointer to x, y on the screen (the stream covers it from its top-left corner)."""
        self._notify("NotifyPointerMotionAbsolute", "(sdd)", self._stream, float(x), float(y))

    def button(self, kind):
        """Presses (X.ButtonPress) or lets go (X.ButtonRelease) the first button."""
        from Xlib import X
        self._notify("NotifyPointerButton", "(ib)", BTN_LEFT, kind == X.ButtonPress)

    def click(self, x, y, times=1):
        """Clicks as a person does, holding the button a moment: a press let go
        at once can end before the frame's move of the window, begun at the
        press, has started, and mutter 51 then moves the window."""
        from Xlib import X
        self.pointer(x, y)
        for _ in range(times):
            self.button(X.ButtonPress)
            time.sleep(KEY_HOLD)
            self.button(X.ButtonRelease)
            time.sleep(KEY_HOLD)


class Screen:
    """The latest frame of the screen cast, as GStreamer hands it over."""

    def __init__(self, node):
        import gi
        gi.require_version("Gst", "1.0")
        from gi.repository import Gst
        self._gst = Gst
        Gst.init(None)
        self._pipeline = Gst.parse_launch(
            f"pipewiresrc path={node} always-copy=true ! video/x-raw,format=BGRx ! "
            "appsink name=sink sync=false max-buffers=1 drop=true")
        self._sink = self._pipeline.get_by_name("sink")
        self._frame = None
        self._lock = threading.Lock()
        self._pipeline.set_state(Gst.State.PLAYING)

    def frame(self):
        """(width, height, stride, BGRx bytes) of what the screen shows now."""
        with self._lock:
            while True:
                sample = self._sink.emit("try-pull-sample", 0 if self._frame else self._gst.SECOND // 2)
                if sample is None:
                    break
                caps = sample.get_caps().get_structure(0)
                width, height = caps.get_value("width"), caps.get_value("height")
                buffer = sample.get_buffer()
                data = buffer.extract_dup(0, buffer.get_size())
                self._frame = (width, height, len(data) // height, data)
            return self._frame

    def shot(self, x, y, width, height):
        """What the screen shows there, as rows of (r, g, b)."""
        _, _, stride, data = self.frame()
        return [[(data[o + 2], data[o + 1], data[o]) for o in range((y + r) * stride + x * 4,
                                                                     (y + r) * stride + (x + width) * 4, 4)]
                for r in range(height)]

    def save(self, path):
        """The whole screen as a PNG."""
        width, height, stride, data = self.frame()
        raw = b"".join(b"\0" + bytes(b for o in range(r * stride, r * stride + width * 4, 4)
                                     for b in (data[o + 2], data[o + 1], data[o])) for r in range(height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

    def stop(self):
        self._pipeline.set_state(self._gst.State.NULL)


class Gnome:
    """The running session: what its programs get, its input and its screen."""

    def __init__(self, env, log_path, input, screen, scale):
        self.env, self.log_path, self.input, self._screen, self.scale = env, log_path, input, screen, scale
        self.shot, self.save = screen.shot, screen.save


def _start(name, argv, env):
    log = open(os.path.join(env["XDG_RUNTIME_DIR"], name + ".log"), "w")
    return subprocess.Popen(argv, env=env, stdout=log, stderr=log, stdin=subprocess.DEVNULL,
                            preexec_fn=session.die_with_parent)


def _ready(proc, what, log_path, ready):
    """What ready() gives once it gives something; fails at once, with the end
    of the server's log, if the server ends first."""
    def log():
        return open(log_path, errors="replace").read()[-3000:]

    def up():
        if proc.poll() is not None:
            raise Failure(f"{what} ended with status {proc.returncode} before it was ready\n{log()}")
        return ready()
    try:
        return wait_until(up, f"{what} to be ready")
    except Timeout as e:
        raise Failure(f"{e}\n{log()}") from None


def _connect(name):
    try:
        return open_display(name)
    except Exception:  # not yet there
        return None


@contextlib.contextmanager
def openbox(env, title_layout=None):
    """openbox on env's DISPLAY with the system's configuration, but for the
    title layout where one is given. Ready once it has taken the display
    (_NET_SUPPORTING_WM_CHECK) and then run its start-up command, which it
    does only after looking at the windows already there: a window mapped
    before that could go unmanaged."""
    with open(OPENBOX_CONFIG) as f:
        config = f.read()
    if title_layout:
        config, count = re.subn(r"<titleLayout>[^<]*</titleLayout>", f"<titleLayout>{title_layout}</titleLayout>",
                                config)
        if count != 1:
            raise Failure(f"{OPENBOX_CONFIG} names no single titleLayout")
    os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "openbox"), exist_ok=True)
    with open(os.path.join(env["XDG_CONFIG_HOME"], "openbox", "rc.xml"), "w") as f:
        f.write(config)
    running = os.path.join(env["XDG_RUNTIME_DIR"], "openbox-running")
    wm = _start("openbox", ["openbox", "--sm-disable", "--startup", f"touch {running}"], env)
    try:
        dpy = open_display(env["DISPLAY"])
        try:
            check = dpy.get_atom("_NET_SUPPORTING_WM_CHECK")
            _ready(wm, "openbox", os.path.join(env["XDG_RUNTIME_DIR"], "openbox.log"),
                   lambda: os.path.exists(running) and dpy.screen().root.get_full_property(check, 0))
        finally:
            dpy.close()
        yield wm
    finally:
        _stop(wm)


def _apply_scale(bus, scale):
    """The one monitor at `scale`, as GNOME's display settings set it. mutter offers the scales that give the monitor a whole
    logical size: the test asks for one of them."""
    serial, monitors, _, _ = bus.call(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig", DISPLAY_CONFIG,
                                      "GetCurrentState")
    (connector, *_), modes, *_ = monitors[0]
    mode = next(m for m in modes if m[6].get("is-current"))
    offered = [s for s in mode[5] if abs(s - scale) < 0.001]
    if not offered:
        raise Failure(f"mutter offers the scales {mode[5]} on {mode[1]}x{mode[2]}, not {scale}")
    if scale != 1:
        bus.call(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig", DISPLAY_CONFIG, "ApplyMonitorsConfig",
                 GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                              (serial, 1, [(0, 0, offered[0], 0, True, [(connector, mode[0], {})])], {})))

    def applied():
        _, _, logical, _ = bus.call(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig", DISPLAY_CONFIG,
                                    "GetCurrentState")
        return abs(logical[0][2] - scale) < 0.001
    wait_until(applied, f"mutter to put the monitor at scale {scale}")


@contextlib.contextmanager
def mutter(env, size=SIZE, scale=1):
    """mutter --wayland --headless on a virtual monitor of `size` device
    pixels at `scale`, with PipeWire and WirePlumber beside it. env must name a
    private XDG_RUNTIME_DIR (0700) and the D-Bus session this process runs in;
    mutter's own settings come from env's GSettings. Its Xwayland starts with
    it, on a display it picks. Away from scale 1, with the features Debian's
    GNOME session turns on."""
    runtime = env["XDG_RUNTIME_DIR"]
    name = "wayland-morvek"
    env = dict(env)
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"):
        env.pop(key, None)
    # This process reads the screen cast through the same PipeWire.
    os.environ["XDG_RUNTIME_DIR"] = runtime
    with contextlib.ExitStack() as stack:
        def started(what, argv):
            proc = _start(what, argv, env)
            stack.callback(_stop, proc)
            return proc

        # No animations: mutter's own slide a window into place as it maps, and
        # shrink it to the corner as it is minimised, and the screen would show
        # the window away from where X has it.
        subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "enable-animations", "false"],
                       env=env, check=True, timeout=DEADLINE)
        if scale != 1:
            offered = subprocess.run(["gsettings", "range", "org.gnome.mutter", "experimental-features"], env=env,
                                     capture_output=True, text=True, timeout=DEADLINE)
            features = [f for f in FRACTIONAL_FEATURES if f"'{f}'" in offered.stdout.split()]
            if features:
                subprocess.run(["gsettings", "set", "org.gnome.mutter", "experimental-features", repr(features)],
                               env=env, check=True, timeout=DEADLINE)
        pipewire = started("pipewire", ["pipewire"])
        _ready(pipewire, "pipewire", os.path.join(runtime, "pipewire.log"),
               lambda: _accepts(os.path.join(runtime, "pipewire-0")))
        started("wireplumber", ["wireplumber"])
        log_path = os.path.join(runtime, "mutter.log")
        server = started("mutter", ["mutter", "--wayland", "--headless", "--virtual-monitor", "%dx%d" % size,
                                    f"--wayland-display={name}"])
        bus = _Bus()
        stack.callback(bus.close)

        def up():
            found = re.search(r"Using public X11 display (:\d+)", open(log_path).read())
            auth = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
            return found and auth and all(bus.owned(n) for n in (REMOTE_DESKTOP, SCREEN_CAST, DISPLAY_CONFIG)) \
                and (found.group(1), auth[0])
        display, auth = _ready(server, "mutter", log_path, up)
        _apply_scale(bus, scale)

        desktop = bus.call(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP, "CreateSession")[0]
        session_id = bus.property(REMOTE_DESKTOP, desktop, REMOTE_DESKTOP + ".Session", "SessionId")
        cast = bus.call(SCREEN_CAST, "/org/gnome/Mutter/ScreenCast", SCREEN_CAST, "CreateSession",
                        GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)))[0]
        # The whole monitor in its device pixels, without the pointer, which
        # would cover what is read.
        logical = (round(size[0] / scale), round(size[1] / scale))
        stream = bus.call(SCREEN_CAST, cast, SCREEN_CAST + ".Session", "RecordArea",
                          GLib.Variant("(iiiia{sv})", (0, 0, *logical, {"cursor-mode": GLib.Variant("u", 0)})))[0]
        node, = bus.wait_signal(SCREEN_CAST, stream, SCREEN_CAST + ".Stream", "PipeWireStreamAdded",
                                lambda: bus.call(REMOTE_DESKTOP, desktop, REMOTE_DESKTOP + ".Session", "Start"))
        screen = Screen(node)
        stack.callback(screen.stop)
        wait_until(screen.frame, "the first frame of mutter's screen cast")
        os.environ["XAUTHORITY"] = auth  # for this process's own connections
        x = wait_until(lambda: _connect(display), f"a connection to Xwayland on {display}")
        stack.callback(x.close)
        input = RemoteInput(bus, desktop, stream, x)
        # A headless mutter has a keyboard and a pointer only once its remote
        # desktop first uses them, and drops that first key press: a key that
        # means nothing goes first, and the pointer to a corner no window takes.
        input.press("Shift_L")
        input.move(size[0] - 1, size[1] - 1)
        yield Gnome(dict(env, DISPLAY=display, XAUTHORITY=auth, WAYLAND_DISPLAY=name, XDG_CURRENT_DESKTOP="GNOME",
                         XDG_SESSION_TYPE="wayland", XDG_SESSION_DESKTOP="gnome"),
                    log_path, input, screen, scale)
