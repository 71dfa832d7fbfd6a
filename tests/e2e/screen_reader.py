#!/usr/bin/python3
"""Runs the real program under the real screen reader, Orca, and checks what
Orca says, driving by keyboard alone.

Usage: screen_reader.py [--gnome] PROGRAM

The run gets its own home, runtime and configuration folders, a private D-Bus
session, its own X display (displays.py), a window manager (openbox, or with
--gnome GNOME's mutter nested on it, the program started as a GNOME Wayland
session starts it), the accessibility bus, and speech-dispatcher with espeak-ng writing to a null audio device.
Orca writes its debug log to a pseudo-terminal, so every utterance is read the
moment Orca makes it; the program's clock is frozen, so the faces are known."""
import contextlib
import ctypes
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

from Xlib import X, XK
from Xlib.ext import xtest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from displays import mutter, open_display, xvfb  # noqa: E402

TITLE = "Morvek Dice Pool Generator"
START_DEADLINE = 120.0  # Orca and speech-dispatcher on a loaded two-core machine
SPEECH_DEADLINE = 30.0
CREDITS = ["Morvek Dice Pool Generator", "Analysis, Development and Testing", "By Ostrelin (Right)",
           "Design Consultant", "Varquist (Left)"]


class Failure(Exception):
    pass


def wait_until(predicate, what, timeout):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


# ---------------------------------------------------------------- the dice

def lcg_faces(seconds, count):
    """The faces the program draws after seeding with these clock seconds."""
    state, faces = seconds & 0xFFFFFFFF, []
    for _ in range(count):
        state = (state * 22695477 + 1) & 0xFFFFFFFF
        faces.append(((state >> 16) & 0x7FFF) % 10)
    return faces


def first_roll(seconds, difficulty=4):
    """Ten dice at the given difficulty, then ReRoll Tens: faces and tallies."""
    draws = lcg_faces(seconds, 20)
    faces = draws[:10]
    successes = sum(1 for f in faces if f == 0 or f >= difficulty)
    ones = faces.count(1)
    tally = "Botch!" if successes == 0 and ones else max(successes - ones, 0)
    rerolled, next_draw = list(faces), 10
    for slot, face in enumerate(faces):
        if face == 0:
            rerolled[slot] = draws[next_draw]
            next_draw += 1
            successes += rerolled[slot] == 0 or rerolled[slot] >= difficulty
            ones += rerolled[slot] == 1
    after = max(successes - ones, 0) if tally != "Botch!" else tally
    return faces, tally, rerolled, after


def pick_second():
    """The first second from 2031 whose first Roll opens with a ten, holds a
    one, scores at least 2, and scores differently after ReRoll Tens turns
    that ten into a plain face: a roll that none of the checks can pass by luck."""
    start = int(datetime.datetime(2031, 1, 1, tzinfo=datetime.timezone.utc).timestamp())
    for seconds in range(start, start + 100000):
        faces, tally, rerolled, after = first_roll(seconds)
        if faces[0] == 0 and 1 in faces and tally != "Botch!" and tally >= 2 and after != tally \
                and rerolled[0] not in (0, 1):
            return seconds
    raise Failure("no second fits")


def tally_words(tally):
    if tally == "Botch!":
        return "Botch"
    if tally == 0:
        return "No successes"
    return f"{tally} success" + ("" if tally == 1 else "es")


def face_word(face):
    return {0: "ten", 1: "one"}.get(face, str(face))


# ---------------------------------------------------------------- Orca's log

class OrcaLog:
    """Orca's debug log through a pseudo-terminal: Python line-buffers a file
    that is a terminal, so each line arrives as Orca writes it."""
    LINE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - (.*)$")
    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\[?\{.*\}\]?|None)?\s*$")
    # Written when Orca has done with a key's release, whatever it made of the key.
    RELEASED = re.compile(r"^\^+ PROCESS \w*KEY_RELEASED_EVENT")

    def __init__(self, record_path):
        self._master, self._slave = os.openpty()
        attrs = termios.tcgetattr(self._slave)
        attrs[1] &= ~termios.OPOST  # no carriage returns added
        attrs[3] &= ~(termios.ECHO | termios.ICANON)
        termios.tcsetattr(self._slave, termios.TCSANOW, attrs)
        self.path = os.ttyname(self._slave)
        self._record = open(record_path, "w")
        self._lines = []  # (time.time() when said, text), for speech lines only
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
                    if self.RELEASED.match(line):
                        self._released += 1
                    m = self.LINE.match(line)
                    if m and "SPEECH OUTPUT:" in m.group(5):
                        said = self.SPEECH.search(m.group(5))
                        if said:
                            self._lines.append((self._stamp(*m.groups()[:4]), said.group(1)))
                self._record.flush()
                self._lock.notify_all()

    def said(self, since=0.0):
        with self._lock:
            return [(t, text) for t, text in self._lines if t >= since]

    def wait_for(self, predicate, what, since, timeout=SPEECH_DEADLINE, alive=lambda: True):
        """Waits until predicate(utterance text) holds for something said at or
        after `since`; returns (time, text) of the first such utterance."""
        end = time.monotonic() + timeout
        with self._lock:
            while True:
                for t, text in self._lines:
                    if t >= since and predicate(text):
                        return t, text
                left = end - time.monotonic()
                if left <= 0 or not alive():
                    heard = [text for t, text in self._lines if t >= since]
                    raise Failure(f"Orca never said {what}; it said {heard}")
                self._lock.wait(min(left, 1.0))

    def released(self):
        with self._lock:
            return self._released

    def wait_released(self, count, timeout=SPEECH_DEADLINE):
        """Waits until Orca has handled `count` key releases in all."""
        end = time.monotonic() + timeout
        with self._lock:
            while self._released < count:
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

def die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Processes:
    """Everything this run starts, each in its own process group, stopped in reverse."""

    def __init__(self, logs):
        self._started = []
        self._logs = logs

    def start(self, name, argv, env, **kwargs):
        log = open(os.path.join(self._logs, name + ".log"), "w")
        proc = subprocess.Popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                start_new_session=True, preexec_fn=die_with_parent, **kwargs)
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

def private_home(root):
    """A home of its own: Orca's, speech-dispatcher's and dconf's settings all
    live below it, and the D-Bus session that starts next inherits it."""
    home = os.path.join(root, "home")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("DBUS_", "AT_SPI", "XDG_", "QT_", "GTK_", "WAYLAND", "DISPLAY", "SPEECHD"))
           and k not in ("GSETTINGS_BACKEND", "NO_AT_BRIDGE", "LANGUAGE", "LD_PRELOAD", "FAKETIME")}
    env.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(root, "run"), XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    for key in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)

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
    Keys are pressed on keyboard_display, which is the program's own display
    unless a nested compositor takes them from its host."""

    def __init__(self, root, env, keyboard_display, managed=False):
        self.root = root
        self.logs = os.path.join(root, "logs")
        os.makedirs(self.logs, exist_ok=True)
        self.procs = Processes(self.logs)
        self.env = env
        self.keyboard_display = keyboard_display
        self.managed = managed
        self.orca_log = None

    def run(self, argv, **kwargs):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=60, **kwargs)

    def start(self):
        dpy = open_display(self.env["DISPLAY"])
        root_window = dpy.screen().root

        def root_property(name):
            atom = dpy.intern_atom(name)
            return root_window.get_full_property(atom, 0)

        if not self.managed:
            self.procs.start("openbox", ["openbox", "--sm-disable"], self.env)
        wait_until(lambda: root_property("_NET_SUPPORTING_WM_CHECK"), "a window manager to manage the screen",
                   START_DEADLINE)

        # Toolkits read this one setting to decide whether to expose their
        # widgets; it must reach them through dconf, not a per-process memory store.
        self.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"])
        got = self.run(["gsettings", "get", "org.gnome.desktop.interface", "toolkit-accessibility"])
        if got.stdout.strip() != "true":
            raise Failure("the accessibility setting does not reach other processes (is dconf-gsettings-backend "
                          f"installed?): {got.stdout.strip()} {got.stderr.strip()}")

        self.procs.start("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                         self.env)
        # Found by its name on the session bus (asking it by name would start another).
        def bus_named():
            asked = self.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                              "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                              "org.a11y.Bus"])
            return asked.stdout.strip() == "(true,)"
        wait_until(bus_named, "the accessibility bus", START_DEADLINE)

        # speech-dispatcher in the foreground, so this run owns it and stops it.
        socket_path = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        self.procs.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"], self.env)
        wait_until(lambda: os.path.exists(socket_path), "speech-dispatcher's socket", START_DEADLINE)
        dpy.close()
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
        if self.orca_log:
            self.orca_log.close()


class Keyboard:
    """Keys pressed through XTest, as the user's keyboard would."""

    def __init__(self, display_name):
        self.dpy = open_display(display_name)

    def press(self, *names):
        """Presses the keys in order and releases them in reverse; returns when."""
        codes = []
        for name in names:
            code = self.dpy.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise Failure(f"no key for {name}")
            codes.append(code)
        when = time.time()
        for code in codes:
            xtest.fake_input(self.dpy, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.sync()
        return when


def frozen_clock_env(env, seconds):
    """The program's clock stands still at `seconds`; its timers still run."""
    stamp = datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S")
    out = dict(env, TZ="UTC", FAKETIME=stamp, FAKETIME_DONT_FAKE_MONOTONIC="1",
               LD_PRELOAD="/usr/$LIB/faketime/libfaketimeMT.so.1")  # the build for threaded programs
    if "ASAN_OPTIONS" in out:  # the sanitizer's runtime need not come first: faketime does
        out["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
    return out


# ---------------------------------------------------------------- what is heard

def words(*wanted):
    """Whether an utterance holds every one of the words, as whole words, in any case."""
    patterns = [re.compile(r"(?<!\w)" + re.escape(w) + r"(?!\w)", re.IGNORECASE) for w in wanted]
    return lambda text: all(p.search(text) for p in patterns)


class Scenario:
    def __init__(self, desktop, program):
        self.desktop = desktop
        self.log = desktop.orca_log
        self.program = program
        self.keys = Keyboard(desktop.keyboard_display)
        self.failures = []
        self.figures = {}

    def check(self, what, step):
        """Runs one check; a failed one is reported and the run goes on."""
        try:
            step()
            print("ok:", what)
        except Failure as e:
            self.failures.append(what)
            print(f"FAIL: {what}: {e}")

    def key(self, *names):
        """Presses keys together; returns when, once Orca has handled them all,
        so that no key reaches Orca while it is still busy with the last."""
        handled = self.log.released()
        when = self.keys.press(*names)
        self.log.wait_released(handled + len(names))
        return when

    def hear(self, predicate, what, since, timeout=SPEECH_DEADLINE):
        return self.log.wait_for(predicate, what, since, timeout, alive=lambda: self.proc.poll() is None)

    def run(self):
        seconds = pick_second()
        faces, tally, rerolled, after = first_roll(seconds)
        print(f"clock frozen at {seconds}: Roll gives {faces}, {tally}; ReRoll Tens {rerolled}, {after}")
        env = frozen_clock_env(self.desktop.env, seconds)
        since = time.time()
        self.proc = self.desktop.procs.start("program", [self.program], env)
        try:
            self._main_window(since, faces, tally, rerolled, after)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
        for line in self.log.said(since):
            print(f"  {line[0] - since:8.3f}  {line[1]}")
        return self.failures

    def _main_window(self, since, faces, tally, rerolled, after):
        self.check("the list that has the focus is named when the window opens",
                   lambda: self.hear(words("Dice", "combo"), "'Dice combo box'", since, START_DEADLINE))

        def tab_to(name, timing=None):
            pressed = self.key("Tab")
            said, _ = self.hear(words(*name.split()), repr(name), pressed)
            if timing:
                self.figures[timing] = said - pressed

        self.check("Tab names the difficulty list", lambda: tab_to("Difficulty"))
        self.check("Tab names the Roll button", lambda: tab_to("Roll", "Tab to the spoken focus name"))

        def roll():
            pressed = self.key("Return")
            said, text = self.hear(words(*tally_words(tally).split()), f"the tally {tally_words(tally)!r}", pressed)
            self.figures["Roll to the announcement"] = said - pressed
            spoken_faces = ", ".join(face_word(f) for f in faces)
            if spoken_faces not in text:
                raise Failure(f"the announcement {text!r} lacks the faces {spoken_faces!r}")
        self.check("Roll announces the tally and the faces by itself", roll)

        def read_window():
            self.hear(words("flat", "review"), "that flat review starts", self.key("KP_Subtract"))
            pressed = self.key("Insert", "KP_Home")
            self.hear(lambda text: True, "the first line", pressed)
            pressed = self.key("KP_Add")
            self.key("KP_Add")
            self.hear(words("Die", "1"), "'Die 1'", pressed)
            self.hear(words("ten"), "a ten as 'ten'", pressed)
            self.hear(words("flat", "review"), "that flat review ends", self.key("KP_Subtract"))
        self.check("reading the window speaks each die by its number, a ten as 'ten'", read_window)

        self.check("the title command speaks the title",
                   lambda: self.hear(words(*TITLE.split()), repr(TITLE), self.key("Insert", "KP_Enter")))

        self.check("Tab names ReRoll Tens", lambda: tab_to("ReRoll Tens"))

        def reroll():
            pressed = self.key("Return")
            self.hear(words(*tally_words(after).split()), f"the new tally {tally_words(after)!r}", pressed)
        self.check("ReRoll Tens announces the new tally", reroll)

        self.check("Tab names Quit", lambda: tab_to("Quit"))
        self.check("Tab names Info", lambda: tab_to("Info"))

        def information():
            pressed = self.key("Return")
            # Whether the focused OK is said as well depends on Orca's version
            # (Debian 13's takes the focus in silently); the next check presses it.
            for line in CREDITS:
                self.hear(words(*re.findall(r"\w+", line)), repr(line), pressed)
        self.check("the Information window is read when it opens", information)

        # Debian 13's Orca may take the refocused Info in silently, as with OK
        # above; Shift+Tab reaching Quit next shows where the focus is.
        def back():
            pressed = self.key("Return")
            self.hear(words(*TITLE.split()), "the main window's title", pressed)
        self.check("OK brings the main window back, heard", back)

        def quit_by_keyboard():
            self.hear(words("Quit"), "'Quit'", self.key("Shift_L", "Tab"))
            self.key("Return")
            try:
                status = self.proc.wait(timeout=SPEECH_DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failure("the program did not end")
            if status != 0:
                raise Failure(f"the program ended with status {status}")
        self.check("Quit by keyboard ends the program with status 0", quit_by_keyboard)


# ---------------------------------------------------------------- the run

def in_session(program, root, gnome):
    """Runs inside the private D-Bus session."""
    die_with_parent()
    with contextlib.ExitStack() as stack:
        if gnome:
            nested = stack.enter_context(mutter(dict(os.environ)))
            os.environ["XAUTHORITY"] = nested.env["XAUTHORITY"]  # for this process's own connections
            desktop = Desktop(root, nested.env, nested.host.name, managed=True)
        else:
            x = stack.enter_context(xvfb())
            desktop = Desktop(root, dict(os.environ, DISPLAY=x.name), x.name)
        try:
            desktop.start()
            scenario = Scenario(desktop, program)
            failures = scenario.run()
        finally:
            desktop.stop()
    for what, seconds in scenario.figures.items():
        print(f"timing: {what}: {seconds * 1000:.0f} ms")
    if failures:
        print(f"FAIL: {len(failures)} checks failed: {failures}")
        return 1
    print("PASS: heard through Orca" + (" on GNOME" if gnome else ""))
    return 0


def main(argv):
    if len(argv) == 4 and argv[0] == "--in-session":
        return in_session(argv[1], argv[2], argv[3] == "gnome")
    gnome = argv[:1] == ["--gnome"]
    if len(argv) != 1 + gnome:
        sys.exit(__doc__)
    program = os.path.abspath(argv[-1])
    root = tempfile.mkdtemp(prefix="morvek-screen-reader-")
    status = None
    try:
        env = private_home(root)
        session = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                    "--in-session", program, root, "gnome" if gnome else "openbox"],
                                   env=env, preexec_fn=die_with_parent)
        status = session.wait()
    finally:
        if status == 0:
            shutil.rmtree(root, ignore_errors=True)
        else:
            print(f"the run's logs, Orca's debug log among them, are kept in {root}/logs")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
