"""What every end-to-end test shares: the windows' titles, the status that
reports a skip, the program under test, waiting with a deadline, what Qt
itself writes on standard error, and the one way a check fails (Failure,
which unittest counts as a failure) and a file's checks are run. Importing it
connects to nothing."""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

TITLE = "Morvek Dice Pool Generator"
INFO_TITLE = "Information"
SKIPPED = 77  # the tests' SKIP_RETURN_CODE, and autopkgtest's for a skippable test


def scaled(seconds):
    """A deadline made longer on a slow machine (an emulated architecture), by
    the factor CTest's timeouts are scaled by: MORVEK_TIMEOUT_SCALE."""
    factor = os.environ.get("MORVEK_TIMEOUT_SCALE", "")
    return seconds * (int(factor) if re.fullmatch(r"[1-9][0-9]*", factor) else 1)


# Every wait's deadline. Each step takes well under a second, but a two-core
# machine building packages beside the test can stall one for many; a wait
# that cannot succeed ends sooner, when the program it waits on has died.
DEADLINE = scaled(60.0)
# Starting a screen reader and its speech server is many such steps at once.
START_DEADLINE = scaled(120.0)
# How long a key is held down, as a person holds one; a quick typist's is shorter.
KEY_HOLD = 0.05
QUICK_KEY_HOLD = 0.01


class Failure(Exception):
    """A check that did not hold; the message says what was seen."""


class Timeout(Failure):
    """A wait ran out; the message says what was awaited."""


_running = []  # the programs under test that every wait expects to be alive


class Program(subprocess.Popen):
    """A program under test. Until end() is called, every wait_until fails at
    once if it has died, with its status and what it wrote on standard error
    (kept in a file, or in `log`, a file its output already goes to)."""

    def __init__(self, argv, log=None, **popen):
        self._log = log or tempfile.NamedTemporaryFile("w", prefix="morvek-program-", suffix=".log")
        popen.setdefault("stderr", self._log)
        super().__init__(argv, **popen)
        _running.append(self)

    def error_output(self):
        with open(self._log.name, errors="replace") as f:
            return f.read()

    def end(self, timeout=DEADLINE):
        """Waits for the program to end, as it should now, and returns its status."""
        self.stop_watching()
        try:
            return self.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            self.wait()
            raise Failure(f"the program did not end within {timeout:.0f} s") from None

    def stop_watching(self):
        if self in _running:
            _running.remove(self)

    def __exit__(self, *exc):
        self.stop_watching()
        if self.poll() is None:
            self.kill()
        return super().__exit__(*exc)


def check_running(what):
    """Raises Failure if a program under test has ended while expected to run."""
    for program in _running:
        if program.poll() is not None:
            program.stop_watching()
            said = program.error_output()
            raise Failure(f"the program ended with status {program.returncode} while waiting for {what}; "
                          f"the end of its standard error:\n{said[-4000:]}")


def wait_until(predicate, what, timeout=DEADLINE, interval=0.05, retry_on=()):
    """Calls predicate until it returns something true, and returns that.
    Raises Timeout naming `what` once `timeout` seconds have passed, or
    Failure as soon as a program under test has died; an exception of a class
    in `retry_on` counts as not yet."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except retry_on:
            value = None
        if value:
            return value
        check_running(what)
        if time.monotonic() > end:
            raise Timeout(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


# What Qt itself writes on standard error, not the program (docs/known-faults.md):
# a pattern, the Qt versions (major.minor) that write it, and why.
FROM_QT = [
    (r'qt\.accessibility\.atspi: Subscription string not handled: "Window:Destroy:"', ("6.8", "6.11"),
     "the AT-SPI bridge, told of an event kind Orca subscribes to that it does not know"),
    (r"QAccessibleTable::indexOfChild Fix my children", ("6.4", "6.8", "6.11"),
     "the accessible table of a list's popup rows, asked for a row it has not made"),
    (r'QSpiApplication::keyEventError +"org\.freedesktop\.DBus\.Error\.NoReply"', ("6.4", "6.8", "6.11"),
     "the accessibility bus late to say whether Orca takes a key; Qt then hands the key on itself"),
    (r"QSpiApplication::notifyKeyboardListenerCallback with no queued key called", ("6.4", "6.8", "6.11"),
     "the bus's late answer for such a key, come after all"),
    (r'qt\.accessibility\.atspi: AtSpiAdaptor::applicationInterface does not implement '
     r'"GetApplicationBusAddress"', ("6.11",),
     "at-spi2-core 2.62's registry asks each application for its bus address, which the bridge does not give"),
    (r"^qt\.qpa\.services: Failed to register with host portal ", ("6.11",),
     "registering with the desktop portal where there is none, or where that connection has registered already"),
    (r"^qt\.qpa\.theme\.gnome: dbus reply error: .*org\.freedesktop\.portal\.Desktop", ("6.11",),
     "the GNOME theme asking the desktop portal, where there is none"),
    (r"^qt\.qpa\.wayland\.textinput: .*zwp_text_input_v3_leave.* Got leave event for surface 0x0 focused surface",
     ("6.8",),
     "natively on mutter, the text input's leave for a window already hidden, whose surface is gone"),
]


def qt_version(program):
    """The Qt (major.minor) the program loads, from its libQt6Core's file name; None if not found."""
    try:
        linked = subprocess.run(["ldd", program], capture_output=True, text=True, timeout=DEADLINE).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    core = re.search(r"libQt6Core\.so\S* => (/\S+)", linked)
    version = core and re.search(r"\.so\.(\d+\.\d+)\.\d+$", os.path.realpath(core.group(1)))
    return version.group(1) if version else None


def not_from_qt(lines, program):
    """The lines of the program's standard error that no entry of FROM_QT for
    the program's Qt takes; says how often each of Qt's own came. Where the Qt
    version is not found, every entry counts."""
    qt = qt_version(program)
    known = [re.compile(pattern) for pattern, versions, _ in FROM_QT if qt is None or qt in versions]
    from_qt = [line for line in lines if any(p.search(line) for p in known)]
    for line in sorted(set(from_qt)):
        print(f"  from Qt {qt or '(version not found)'}, {from_qt.count(line)} times: {line}")
    return [line for line in lines if line not in from_qt]


class TestCase(unittest.TestCase):
    """An end-to-end test's checks: a Failure, raised anywhere below a test,
    and every assertion, count as that test failing."""
    failureException = Failure
    maxDiff = None


def run(*cases):
    """Runs every test_* method of the cases, in the order written, and
    returns the status CTest reads: 0 when all held, 1 when any failed."""
    suite = unittest.TestSuite()
    for case in cases:
        names = [name for name in vars(case) if name.startswith("test_")]
        suite.addTests(case(name) for name in names)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1
