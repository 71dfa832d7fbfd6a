#!/usr/bin/python3
"""The real program at its edges, run from a plain shell with no display: the
command line, the one version everywhere, starts that cannot reach a display,
and a display that goes away while it runs.
Usage: edges.py PROGRAM VERSION CHANGELOG METAINFO MANPAGE"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from Xlib import X, display

from common import DEADLINE, TITLE, Failure, Program, wait_until
from displays import xvfb

program, version, changelog, metainfo, manpage = sys.argv[1:6]
failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")
        print("FAIL:", what, detail)


def plain_env(**extra):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(extra)
    return env


def run(args, env=None):
    done = subprocess.run([program, *args], env=env or plain_env(), capture_output=True, text=True,
                          timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr




# The one rule for the Debian version against the upstream one, which the autopkgtest shares.
VERSION_RULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "unit", "upstream_matches.sh")


def debian_version_matches(debian_version):
    return subprocess.run([VERSION_RULE, debian_version, version]).returncode == 0


usage = "Usage: morvek-dice [options]\n"
help_lines = ("-h, --help", "-v, --version")
# args, status, expected stdout (exact, or a predicate), words stderr must hold (one line) or None for empty
COMMAND_LINE = [
    (["--help"], 0, lambda out: out.startswith(usage) and all(h in out for h in help_lines), None),
    (["-h"], 0, lambda out: out.startswith(usage) and all(h in out for h in help_lines) and "ignored" in out,
     None),
    (["--version"], 0, f"morvek-dice {version}\n", None),
    (["-v"], 0, f"morvek-dice {version}\n", None),
    # Qt's own options are not refused (they are Qt's to act on, as the runs below show).
    (["-platform", "offscreen", "-style", "Fusion", "-reverse", "--version"], 0, f"morvek-dice {version}\n", None),
    (["-display", ":5", "--platformtheme", "none", "-qwindowtitle", "x", "-v"], 0, f"morvek-dice {version}\n", None),
    # What it does not take is ignored with one line naming it; the window
    # opening in spite of it is checked under X11.
    (["--no-such-option", "--version"], 0, f"morvek-dice {version}\n", ["'--no-such-option'", "ignoring"]),
    (["-x", "-h"], 0, lambda out: out.startswith(usage), ["'-x'"]),
    (["-v", "stray", "--bogus=1"], 0, f"morvek-dice {version}\n", ["'stray'", "'--bogus=1'"]),
    (["-v", "-platform"], 0, f"morvek-dice {version}\n", ["'-platform'"]),
]

for args, status, out_wanted, err_words in COMMAND_LINE:
    what = "morvek-dice " + " ".join(args)
    code, out, err = run(args)
    check(what + ": status", code == status, f"{code}, stderr {err!r}")
    if callable(out_wanted):
        check(what + ": output", out_wanted(out), repr(out))
    else:
        check(what + ": output", out == out_wanted, repr(out))
    if err_words is None:
        check(what + ": nothing on stderr", err == "", repr(err))
    else:
        check(what + ": one line on stderr", err.count("\n") == 1 and all(w in err for w in err_words), repr(err))

# One version, the source's: in the binary, the metainfo, the manual page, and
# the upstream part of the changelog's (a tree without debian/ has none).
if os.path.exists(changelog):
    with open(changelog) as f:
        newest = re.match(r"morvek-dice \(([^)]+)\)", f.readline()).group(1)
    check("debian/changelog agrees with the source's version", debian_version_matches(newest),
          f"{newest} against {version}")
release = ET.parse(metainfo).getroot().find("releases/release")
check("metainfo's newest release", release is not None and release.get("version") == version,
      release.attrib if release is not None else "none")
with open(manpage) as f:
    check("manual page's version", f"Generator {version}\"" in f.readline())

# Starts that cannot reach a display: status 1 and a plain reason, never an abort.
runtime_dir = tempfile.TemporaryDirectory(prefix="morvek-edges-")  # removed as the script ends
runtime = runtime_dir.name
os.chmod(runtime, 0o700)
free_x = next(n for n in range(77, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
              and not os.path.exists(f"/tmp/.X{n}-lock"))
plugins = subprocess.run([program, "-platform", "no-such-plugin"], env=plain_env(), capture_output=True,
                         text=True).stderr
STARTS = [
    ("no display at all", [], plain_env(), ["DISPLAY and WAYLAND_DISPLAY are unset"]),
    ("an X11 display nobody serves", [], plain_env(DISPLAY=f":{free_x}"), [f'X11 display ":{free_x}"']),
    ("the -display option", ["-display", f":{free_x}"], plain_env(), [f'X11 display ":{free_x}"']),
    ("a missing platform plugin", [], plain_env(QT_QPA_PLATFORM="no-such-plugin"),
     ['"no-such-plugin" is not installed', "xcb"]),
]
if "wayland" in plugins:
    STARTS.append(("a Wayland display nobody serves", ["-platform", "wayland"],
                   plain_env(WAYLAND_DISPLAY="morvek-none", XDG_RUNTIME_DIR=runtime),
                   ['Wayland display "morvek-none"']))
for what, args, env, words in STARTS:
    code, out, err = run(args, env)
    check(what + ": status 1", code == 1, f"{code} (a negative status is a signal), stderr {err!r}")
    lines = err.splitlines()
    # The program's own reason in one or two lines; what Qt said follows.
    check(what + ": a plain reason first", lines and lines[0].startswith("morvek-dice: "), repr(err))
    check(what + ": names what is missing", all(w in "\n".join(lines[:2]) for w in words), repr(err))
    check(what + ": no advice to reinstall", "einstall" not in err, repr(err))

# A real X server, reached only through Qt's -display option; then it goes away.
with xvfb() as x, Program([program, "-display", x.name, "-style", "Fusion"], env=plain_env()) as proc:
    dpy = display.Display(x.name)

    def mapped_window():
        stack = [dpy.screen().root]
        while stack:
            for child in stack.pop().query_tree().children:
                if child.get_wm_name() == TITLE and child.get_attributes().map_state == X.IsViewable:
                    return child
                stack.append(child)
        return None

    try:
        wait_until(mapped_window, "the window")
        opened = True
    except Failure as e:
        opened = False
        check("-display opens the window there", False, str(e))
    dpy.close()

    if opened:
        x.stop()
        try:
            code = proc.end()
            err = proc.error_output()
            check("display gone: the program ends with a failure status", code > 0, f"status {code}, {err!r}")
            check("display gone: a line says so", "X11 connection broke" in err, repr(err))
        except Failure as e:
            check("display gone: the program ends", False, str(e))

if failures:
    sys.exit(1)
print(f"PASS: the program's edges ({len(COMMAND_LINE)} command lines, {len(STARTS)} failed starts, a lost display)")
