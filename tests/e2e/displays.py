#!/usr/bin/python3
"""The one way the tests get a display: a private Xvfb, or a headless Weston,
started, waited for until it accepts a client, and torn down.

As a library: `with xvfb() as x:` (x.name is ":N", x.stop() takes the server
away early) and `with weston() as env:`; and open_display(name) for an X
connection beside others. GNOME's compositor is desktops.py's.
As a command, runs one command on a fresh display and passes on its status:
    displays.py x11 -- COMMAND...       (DISPLAY set)
    displays.py wayland -- COMMAND...   (WAYLAND_DISPLAY and XDG_RUNTIME_DIR set, DISPLAY unset)
"""
import contextlib
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from common import DEADLINE, Failure


def _deadline_passed(end, server, log_path, what):
    if server.poll() is not None:
        log = open(log_path, errors="replace").read() if log_path else ""
        raise Failure(f"{what} ended with status {server.returncode} before it was ready\n{log}")
    if time.monotonic() > end:
        raise Failure(f"{what} was not ready after {DEADLINE:.0f} s")


def _stop(server):
    if server.poll() is None:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def _accepts(path=None, abstract=None):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        try:
            s.connect(path if path else "\0" + abstract)
            return True
        except OSError:
            return False


def unserved_x_display(first=77):
    """An X11 display number nobody serves: no lock file, and nothing
    listening on its socket, in this file system or as the abstract socket
    that servers in other chroots of this machine share."""
    def served(n):
        socket_path = f"/tmp/.X11-unix/X{n}"
        return os.path.exists(f"/tmp/.X{n}-lock") or _accepts(socket_path) or _accepts(abstract=socket_path)
    return next(n for n in range(first, first + 200) if not served(n))


class XServer:
    def __init__(self, name, server):
        self.name = name
        self._server = server

    def stop(self):
        _stop(self._server)


@contextlib.contextmanager
def xvfb(screen="1024x768x24"):
    """A private Xvfb on a display number it picks itself."""
    read_end, write_end = os.pipe()
    log = tempfile.NamedTemporaryFile(prefix="morvek-xvfb-", suffix=".log", delete=False)
    # -noreset: by default the server resets when its last client leaves, and
    # a reset drops a client still connecting then (a test's program starting
    # as a helper that set a property on the screen leaves).
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    try:
        end = time.monotonic() + DEADLINE
        # Xvfb writes the number and the newline separately: read up to the
        # newline, or closing the pipe early kills it on its second write.
        written = b""
        while not written.endswith(b"\n"):
            _deadline_passed(end, server, log.name, "Xvfb")
            if select.select([read_end], [], [], 0.5)[0]:
                chunk = os.read(read_end, 64)
                if not chunk:
                    _deadline_passed(end, server, log.name, "Xvfb")
                    raise Failure("Xvfb closed its display pipe without a newline")
                written += chunk
        number = written.decode().strip()
        while not (_accepts(f"/tmp/.X11-unix/X{number}") or _accepts(abstract=f"/tmp/.X11-unix/X{number}")):
            _deadline_passed(end, server, log.name, "Xvfb")
            time.sleep(0.02)
        yield XServer(f":{number}", server)
    finally:
        os.close(read_end)
        _stop(server)
        os.unlink(log.name)


@contextlib.contextmanager
def weston():
    """A headless Weston in a private runtime folder; yields the environment
    a Wayland client needs (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)."""
    runtime = tempfile.mkdtemp(prefix="morvek-wayland-")  # 0700, as the protocol wants
    name = "wayland-morvek"
    log_path = os.path.join(runtime, "weston.log")
    with open(log_path, "w") as log:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        server = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={name}", "--idle-time=0"],
            env=env, stdout=log, stderr=log)
    try:
        end = time.monotonic() + DEADLINE
        while not _accepts(os.path.join(runtime, name)):
            _deadline_passed(end, server, log_path, "weston")
            time.sleep(0.02)
        yield {"WAYLAND_DISPLAY": name, "XDG_RUNTIME_DIR": runtime}
    finally:
        _stop(server)
        shutil.rmtree(runtime, ignore_errors=True)



def open_display(name):
    """An X connection of its own: python-xlib keeps the extensions' event
    codes in one table for all connections, and two servers number them apart."""
    from Xlib import display
    from Xlib.protocol import display as protocol_display, event as protocol_event
    protocol_display.Display.event_classes = protocol_event.event_class.copy()
    d = display.Display(name)
    d.display.event_classes = protocol_display.Display.event_classes
    return d


def main(argv):
    if len(argv) < 3 or argv[0] not in ("x11", "wayland") or argv[1] != "--":
        sys.exit(__doc__)
    kind, command = argv[0], argv[2:]
    try:
        if kind == "x11":
            with xvfb() as x:
                return subprocess.call(command, env=dict(os.environ, DISPLAY=x.name))
        with weston() as extra:
            env = dict(os.environ, **extra)
            env.pop("DISPLAY", None)
            return subprocess.call(command, env=env)
    except Failure as e:
        print("FAIL:", e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
