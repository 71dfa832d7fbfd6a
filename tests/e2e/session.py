#!/usr/bin/python3
"""The desktop session every end-to-end test builds on: a private home and
environment, a private D-Bus session with the accessibility bus, one XTest
keyboard and pointer, and the X window tree.

As a library: `private_home(root)`, `in_private_bus(script, ...)` with
`in_session(argv)`, `Input(dpy)`, `windows(dpy, top)`.
As a command, runs one command in a private D-Bus session with the
accessibility bus started, and passes on its status:
    session.py accessibility -- COMMAND...   (the program's display must be set)
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

from common import KEY_HOLD, Failure

ACCESSIBILITY_BUS = "/usr/libexec/at-spi-bus-launcher"
IN_SESSION = "--in-session"

# What says which desktop, display, bus, toolkit settings and speech a
# process belongs to: none of the caller's reaches a private session.
_DESKTOP_PREFIXES = ("DBUS_", "AT_SPI", "XDG_", "QT_", "GTK_", "GDK_", "WAYLAND", "DISPLAY", "XAUTHORITY",
                     "SPEECHD")
_DESKTOP_NAMES = ("GSETTINGS_BACKEND", "NO_AT_BRIDGE", "LANGUAGE", "LD_PRELOAD", "FAKETIME")


# ---------------------------------------------------------------- the home

def without_display(env=None, **extra):
    """The environment of a plain shell with no display to reach."""
    out = {k: v for k, v in (os.environ if env is None else env).items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    out.update(extra)
    return out


def private_home(root, in_bus=False):
    """The caller's environment with a home, runtime, configuration, data and
    cache folder of its own below root, and nothing of the caller's desktop;
    in_bus keeps the private D-Bus session this process already runs in."""
    home = os.path.join(root, "home")
    env = {k: v for k, v in os.environ.items()
           if not (k.startswith(_DESKTOP_PREFIXES) or k in _DESKTOP_NAMES)
           or (in_bus and k == "DBUS_SESSION_BUS_ADDRESS")}
    env.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(root, "run"), XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    for key in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    return env


# ---------------------------------------------------------------- the buses

def die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def in_private_bus(script, *args, env=None):
    """Runs the script again, with `--in-session ARGS...`, in a private D-Bus
    session that ends with it; returns its status."""
    session = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(script), IN_SESSION,
                                *args], env=env, preexec_fn=die_with_parent)
    return session.wait()


def in_session(argv):
    """The arguments given to in_private_bus, when this run is the one inside the session."""
    return argv[1:] if argv[:1] == [IN_SESSION] else None


def start_accessibility_bus(start, env):
    """Starts the accessibility bus with start(name, argv, env)."""
    return start("at-spi-bus-launcher", [ACCESSIBILITY_BUS, "--launch-immediately"], env)


def accessibility_bus_named(env, timeout):
    """Whether the accessibility bus holds its name on the session bus (asking
    it by name would start another)."""
    asked = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                            "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                            "org.a11y.Bus"], env=env, capture_output=True, text=True, timeout=timeout)
    return asked.stdout.strip() == "(true,)"


# ---------------------------------------------------------------- the X server

class Input:
    """The keyboard and the pointer, through XTest on one display, as a person uses them."""

    def __init__(self, dpy):
        self.dpy = dpy

    def press(self, *names, hold=KEY_HOLD):
        """Presses keys by their keysym names in order, holds them as a person
        does, and releases them in reverse; returns when they were pressed."""
        from Xlib import XK, X
        from Xlib.ext import xtest
        codes = []
        for name in names:
            code = self.dpy.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise Failure(f"no key for {name}")
            codes.append(code)
        when = time.time()
        for code in codes:
            xtest.fake_input(self.dpy, X.KeyPress, code)
        self.dpy.sync()
        time.sleep(hold)
        for code in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.sync()
        return when

    def pointer(self, x, y):
        """Moves the pointer to x, y on the screen."""
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)

    def button(self, kind):
        """Presses (X.ButtonPress) or lets go (X.ButtonRelease) the first button."""
        from Xlib.ext import xtest
        xtest.fake_input(self.dpy, kind, 1)
        self.dpy.sync()

    def click(self, x, y, times=1):
        from Xlib import X
        self.pointer(x, y)
        for _ in range(times):
            self.button(X.ButtonPress)
            self.button(X.ButtonRelease)


def windows(dpy, top=None):
    """Every window below top (the root if none), depth first; one that goes
    while it is looked at is passed over."""
    stack = [top or dpy.screen().root]
    while stack:
        try:
            children = stack.pop().query_tree().children
        except Exception:  # gone while looked at
            continue
        for child in children:
            yield child
            stack.append(child)


# ---------------------------------------------------------------- the command

def main(argv):
    inside = in_session(argv)
    if inside is not None:
        launcher = subprocess.Popen([ACCESSIBILITY_BUS, "--launch-immediately"])
        try:
            return subprocess.call(inside)
        finally:
            launcher.terminate()
            launcher.wait()
    if len(argv) < 3 or argv[:2] != ["accessibility", "--"]:
        sys.exit(__doc__)
    return in_private_bus(__file__, *argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
