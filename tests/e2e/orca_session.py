"""The desktop a screen reader test runs in, and what Orca makes of it.

A run gets its own home, runtime and configuration folders and a private D-Bus
session (session.py), a desktop (openbox on an X display of its own from
displays.py, or GNOME's mutter headless with its Xwayland from desktops.py),
the accessibility bus, and speech-dispatcher with espeak-ng writing to a null
audio device. Orca writes its debug log to a
pseudo-terminal, so every utterance and every line it sends to a braille
display is read the moment Orca makes it."""
import contextlib
import datetime
import os
import shutil
import signal
import subprocess
import tempfile
import termios
import threading
import time

import desktops
import session
from common import DEADLINE, START_DEADLINE, Failure, Program, check_running, wait_until
from displays import open_display, xvfb
from orca_log import OrcaLogParser


# ---------------------------------------------------------------- Orca's log

class OrcaLog:
    """Orca's debug log through a pseudo-terminal: Python line-buffers a file
    that is a terminal, so each line arrives as Orca writes it; orca_log.py
    reads the lines, whatever Orca's version."""

    def __init__(self, record_path):
        self._master, self._slave = os.openpty()
        attrs = termios.tcgetattr(self._slave)
        attrs[1] &= ~termios.OPOST  # no carriage returns added
        attrs[3] &= ~(termios.ECHO | termios.ICANON)
        termios.tcsetattr(self._slave, termios.TCSANOW, attrs)
        self.path = os.ttyname(self._slave)
        self._record = open(record_path, "w")
        self._parser = OrcaLogParser()
        self._lines = {"speech": [], "braille": []}  # (time.time() when made, text) of each
        self._released = 0  # key releases Orca has handled
        self._lock = threading.Condition()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _stamp(self, h, m, s, us):
        now = datetime.datetime.now()
        said = now.replace(hour=int(h), minute=int(m), second=int(s), microsecond=int(us))
        if said - now > datetime.timedelta(hours=12):  # written just before midnight
            said -= datetime.timedelta(days=1)
        return said.timestamp()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self._lock:
                for raw in lines:
                    line = raw.decode(errors="replace")
                    self._record.write(line + "\n")
                    for made in self._parser.feed(line):
                        if made.kind == "released":
                            self._released += 1
                        else:
                            self._lines[made.kind].append((self._stamp(*made.clock), made.text))
                self._record.flush()
                self._lock.notify_all()

    def said(self, since=0.0, kind="speech"):
        """What Orca said (or, of kind "braille", showed) at or after `since`: (time, text)."""
        with self._lock:
            return [(t, text) for t, text in self._lines[kind] if t >= since]

    def wait_for(self, predicate, what, since, timeout=DEADLINE, alive=lambda: True, kind="speech"):
        """Waits until predicate(text) holds for something Orca said (or
        showed) at or after `since`; returns (time, text) of the first."""
        end = time.monotonic() + timeout
        verb = {"speech": "said", "braille": "showed"}[kind]
        with self._lock:
            while True:
                for t, text in self._lines[kind]:
                    if t >= since and predicate(text):
                        return t, text
                check_running(f"Orca to have {verb} {what}")
                left = end - time.monotonic()
                if left <= 0 or not alive():
                    made = [text for t, text in self._lines[kind] if t >= since]
                    raise Failure(f"Orca never {verb} {what}; it {verb} {made}")
                self._lock.wait(min(left, 1.0))

    def released(self):
        with self._lock:
            return self._released

    def wait_released(self, count, timeout=DEADLINE):
        """Waits until Orca has handled `count` key releases in all."""
        end = time.monotonic() + timeout
        with self._lock:
            while self._released < count:
                check_running(f"Orca to handle {count} key releases")
                left = end - time.monotonic()
                if left <= 0:
                    raise Failure(f"Orca handled {self._released} key releases, not {count}")
                self._lock.wait(min(left, 1.0))

    def close(self):
        os.close(self._slave)
        self._thread.join(timeout=5)
        os.close(self._master)
        self._record.close()


# ---------------------------------------------------------------- processes

class Processes:
    """Everything this run starts, each in its own process group, stopped in reverse."""

    def __init__(self, logs):
        self._started = []
        self._logs = logs

    def start(self, name, argv, env, under_test=False):
        """Starts a helper, or with under_test the program, which every wait then expects alive."""
        log = open(os.path.join(self._logs, name + ".log"), "w")
        start = Program if under_test else subprocess.Popen
        extra = {"log": log} if under_test else {}
        proc = start(argv, env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                     start_new_session=True, preexec_fn=session.die_with_parent, **extra)
        self._started.append((name, proc))
        return proc

    def stop_all(self):
        for name, proc in reversed(self._started):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()


# ---------------------------------------------------------------- the desktop

def speaking_home(root):
    """session.private_home, with speech-dispatcher's settings: Orca's,
    speech-dispatcher's and dconf's settings all live below it, and the D-Bus
    session that starts next inherits it."""
    env = session.private_home(root)
    home = env["HOME"]

    # speech-dispatcher: the system's configuration, with espeak-ng as the
    # default voice and libao's null device as the sound card.
    config = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", config)
    with open(os.path.join(config, "speechd.conf"), "a") as conf:
        conf.write('\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                   'DefaultModule espeak-ng\n'
                   'AudioOutputMethod "libao"\n')
    with open(os.path.join(home, ".libao"), "w") as ao:
        ao.write("default_driver=null\n")
    return env


class Desktop:
    """openbox (unless the display has its window manager), the accessibility
    bus, speech-dispatcher and Orca, in the D-Bus session this process runs in.
    keyboard() gives the keys, as the compositor takes them from the user."""

    def __init__(self, root, env, keyboard, managed=False):
        self.root = root
        self.logs = os.path.join(root, "logs")
        os.makedirs(self.logs, exist_ok=True)
        self.procs = Processes(self.logs)
        self.env = env
        self.keyboard = keyboard
        self.managed = managed
        self.platform = "xcb"  # the Qt platform the program must choose
        self.orca_log = None
        self._window_manager = contextlib.ExitStack()

    def run(self, argv, **kwargs):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=DEADLINE, **kwargs)

    def start(self):
        if not self.managed:
            self._window_manager.enter_context(desktops.openbox(self.env))

        # Toolkits read this one setting to decide whether to expose their
        # widgets; it must reach them through dconf, not a per-process memory store.
        self.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"])
        got = self.run(["gsettings", "get", "org.gnome.desktop.interface", "toolkit-accessibility"])
        if got.stdout.strip() != "true":
            raise Failure("the accessibility setting does not reach other processes (is dconf-gsettings-backend "
                          f"installed?): {got.stdout.strip()} {got.stderr.strip()}")

        session.start_accessibility_bus(self.procs.start, self.env)
        wait_until(lambda: session.accessibility_bus_named(self.env, DEADLINE), "the accessibility bus",
                   START_DEADLINE)

        # speech-dispatcher in the foreground, so this run owns it and stops it.
        socket_path = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        self.procs.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"], self.env)
        wait_until(lambda: os.path.exists(socket_path), "speech-dispatcher's socket", START_DEADLINE)
        self._start_orca()

    def _start_orca(self):
        prefs = os.path.join(self.root, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        self.orca_log = OrcaLog(os.path.join(self.logs, "orca-debug.log"))
        uid = str(os.getuid())

        def others():
            found = subprocess.run(["pgrep", "-u", uid, "-x", "orca"], capture_output=True, text=True)
            return found.stdout.split()

        # Orca refuses to start beside another Orca of the same user, on any
        # display: wait for one to end, and start again after losing a race.
        end = time.monotonic() + START_DEADLINE * 3
        while True:
            wait_until(lambda: not others(), "another Orca of this user to end (pgrep -x orca)",
                       max(1.0, end - time.monotonic()))
            since = time.time()
            orca = self.procs.start("orca", ["orca", "--debug", f"--debug-file={self.orca_log.path}", "-u", prefs],
                                    self.env)
            try:
                self.orca_log.wait_for(lambda text: True, "anything at start-up", since, START_DEADLINE,
                                       alive=lambda: orca.poll() is None)
                self.orca = orca
                return
            except Failure:
                with open(os.path.join(self.logs, "orca.log")) as out:
                    lost_race = "already running" in out.read()
                if not lost_race or time.monotonic() > end:
                    raise

    def stop(self):
        self.procs.stop_all()
        self._window_manager.close()
        if self.orca_log:
            self.orca_log.close()


def keyboard(display_name):
    """The keys, through XTest on a connection of their own, as the user's keyboard would."""
    return session.Input(open_display(display_name))


def frozen_clock_env(env, seconds):
    """The program's clock stands still at `seconds`; its timers still run."""
    stamp = datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S")
    out = dict(env, TZ="UTC", FAKETIME=stamp, FAKETIME_DONT_FAKE_MONOTONIC="1",
               LD_PRELOAD="/usr/$LIB/faketime/libfaketimeMT.so.1")  # the build for threaded programs
    if "ASAN_OPTIONS" in out:  # the sanitizer's runtime need not come first: faketime does
        out["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
    return out




# ---------------------------------------------------------------- the run

def run(story, argv, script):
    """Runs story(desktop, program) in a desktop of its own, as `script
    [--gnome | --gnome=1.25] PROGRAM` asks; story returns its status and its figures.
    The script runs itself again inside a private D-Bus session."""
    inside = session.in_session(argv)
    if inside is not None and len(inside) == 3:
        return _in_session(story, inside[0], inside[1], inside[2])
    desktop = argv[0] if argv and argv[0].startswith("--gnome") else None
    if len(argv) != 1 + bool(desktop) or desktop not in (None, "--gnome", "--gnome=1.25"):
        return f"usage: {os.path.basename(script)} [--gnome | --gnome=1.25] PROGRAM"
    program = os.path.abspath(argv[-1])
    root = tempfile.mkdtemp(prefix="morvek-screen-reader-")
    status = None
    try:
        env = speaking_home(root)
        status = session.in_private_bus(script, program, root, (desktop or "--openbox")[2:], env=env)
    finally:
        if status == 0 and not os.environ.get("MORVEK_KEEP_LOGS"):
            shutil.rmtree(root, ignore_errors=True)
        else:
            print(f"the run's logs, Orca's debug log among them, are kept in {root}/logs")
    return status


def _in_session(story, program, root, desktop):
    """desktop: openbox, gnome, or gnome=SCALE (a 1920x1080 monitor at that scale)."""
    session.die_with_parent()
    with contextlib.ExitStack() as stack:
        if desktop.startswith("gnome"):
            scale = float(desktop.partition("=")[2] or 1)
            shell = stack.enter_context(desktops.mutter(dict(os.environ), (1920, 1080), scale) if scale != 1
                                        else desktops.mutter(dict(os.environ)))
            desktop = Desktop(root, shell.env, lambda: shell.input, managed=True)
            # Natively where a fractional scale would be resampled through XWayland.
            desktop.platform = "wayland" if scale % 1 else "xcb"
        else:
            x = stack.enter_context(xvfb())
            desktop = Desktop(root, dict(os.environ, DISPLAY=x.name), lambda: keyboard(x.name))
        try:
            desktop.start()
            status, figures = story(desktop, program)
        finally:
            desktop.stop()
    for what, seconds in figures.items():
        print(f"timing: {what}: {seconds * 1000:.0f} ms")
    return status
