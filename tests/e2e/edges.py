#!/usr/bin/python3
"""The real program at its edges, run from a plain shell with no display: the
command line, the one version everywhere, starts that cannot reach a display,
and a display that goes away while it runs.
Usage: edges.py PROGRAM VERSION CHANGELOG METAINFO MANPAGE"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from Xlib import X, display

import session
from common import DEADLINE, TITLE, Program, TestCase, run, wait_until
from displays import unserved_x_display, xvfb


def command(program, args, env=None):
    done = subprocess.run([program, *args], env=env or session.without_display(), capture_output=True, text=True,
                          timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


# The one rule for the Debian version against the upstream one, which the autopkgtest shares.
VERSION_RULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "package", "upstream_matches.sh")

usage = "Usage: morvek-dice [options]\n"
help_lines = ("-h, --help", "-v, --version")


def command_lines(version):
    """args, status, expected stdout (exact, or a predicate), words stderr must hold (one line) or None for empty."""
    said = f"morvek-dice {version}\n"
    return [
        (["--help"], 0, lambda out: out.startswith(usage) and all(h in out for h in help_lines), None),
        (["-h"], 0, lambda out: out.startswith(usage) and all(h in out for h in help_lines) and "ignored" in out,
         None),
        (["--version"], 0, said, None),
        (["-v"], 0, said, None),
        # Qt's own options are not refused (they are Qt's to act on, as the runs below show).
        (["-platform", "offscreen", "-style", "Fusion", "-reverse", "--version"], 0, said, None),
        (["-display", ":5", "--platformtheme", "none", "-qwindowtitle", "x", "-v"], 0, said, None),
        # What it does not take is ignored with one line naming it; the window
        # opening in spite of it is checked under X11.
        (["--no-such-option", "--version"], 0, said, ["'--no-such-option'", "ignoring"]),
        (["-x", "-h"], 0, lambda out: out.startswith(usage), ["'-x'"]),
        (["-v", "stray", "--bogus=1"], 0, said, ["'stray'", "'--bogus=1'"]),
        (["-v", "-platform"], 0, said, ["'-platform'"]),
    ]


class Edges(TestCase):
    program = version = changelog = metainfo = manpage = None

    def test_command_line(self):
        for args, status, out_wanted, err_words in command_lines(self.version):
            with self.subTest("morvek-dice " + " ".join(args)):
                code, out, err = command(self.program, args)
                self.assertEqual(code, status, f"the status; stderr {err!r}")
                if callable(out_wanted):
                    self.assertTrue(out_wanted(out), f"the output {out!r}")
                else:
                    self.assertEqual(out, out_wanted, "the output")
                if err_words is None:
                    self.assertEqual(err, "", "nothing on stderr")
                else:
                    self.assertTrue(err.count("\n") == 1 and all(w in err for w in err_words),
                                    f"one line on stderr naming {err_words}: {err!r}")

    def test_one_version_everywhere(self):
        """The source's: in the binary, the metainfo, the manual page, and the
        upstream part of the changelog's (a tree without debian/ has none)."""
        if os.path.exists(self.changelog):
            with open(self.changelog) as f:
                newest = re.match(r"morvek-dice \(([^)]+)\)", f.readline()).group(1)
            with self.subTest("debian/changelog agrees with the source's version"):
                self.assertEqual(subprocess.run([VERSION_RULE, newest, self.version]).returncode, 0,
                                 f"{newest} against {self.version}")
        release = ET.parse(self.metainfo).getroot().find("releases/release")
        with self.subTest("metainfo's newest release"):
            self.assertTrue(release is not None and release.get("version") == self.version,
                            release.attrib if release is not None else "none")
        with open(self.manpage) as f, self.subTest("manual page's version"):
            self.assertIn(f"Generator {self.version}\"", f.readline())

    def test_starts_that_cannot_reach_a_display(self):
        """Status 1 and a plain reason, never an abort."""
        with tempfile.TemporaryDirectory(prefix="morvek-edges-") as runtime:
            os.chmod(runtime, 0o700)
            free_x = unserved_x_display()
            plain = session.without_display
            plugins = subprocess.run([self.program, "-platform", "no-such-plugin"], env=plain(),
                                     capture_output=True, text=True).stderr
            starts = [
                ("no display at all", [], plain(), ["DISPLAY and WAYLAND_DISPLAY are unset"]),
                ("an X11 display nobody serves", [], plain(DISPLAY=f":{free_x}"), [f'X11 display ":{free_x}"']),
                ("the -display option", ["-display", f":{free_x}"], plain(), [f'X11 display ":{free_x}"']),
                ("a missing platform plugin", [], plain(QT_QPA_PLATFORM="no-such-plugin"),
                 ['"no-such-plugin" is not installed', "xcb"]),
            ]
            if "wayland" in plugins:
                starts.append(("a Wayland display nobody serves", ["-platform", "wayland"],
                               plain(WAYLAND_DISPLAY="morvek-none", XDG_RUNTIME_DIR=runtime),
                               ['Wayland display "morvek-none"']))
            for what, args, env, words in starts:
                with self.subTest(what):
                    code, out, err = command(self.program, args, env)
                    self.assertEqual(code, 1, f"the status (a negative one is a signal); stderr {err!r}")
                    lines = err.splitlines()
                    # The program's own reason in one or two lines; what Qt said follows.
                    self.assertTrue(lines and lines[0].startswith("morvek-dice: "), f"a plain reason first: {err!r}")
                    self.assertTrue(all(w in "\n".join(lines[:2]) for w in words),
                                    f"names what is missing ({words}): {err!r}")
                    self.assertNotIn("einstall", err, "advice to reinstall")

    def test_display_that_goes_away(self):
        """A real X server, reached only through Qt's -display option; then it goes away."""
        with xvfb() as x, Program([self.program, "-display", x.name, "-style", "Fusion"],
                                  env=session.without_display()) as proc:
            dpy = display.Display(x.name)

            def mapped_window():
                return next((w for w in session.windows(dpy)
                             if w.get_wm_name() == TITLE and w.get_attributes().map_state == X.IsViewable), None)

            try:
                wait_until(mapped_window, "the window that -display opens there")
            finally:
                dpy.close()
            # Else a write that meets the closed connection first ends it by that signal (-13), now and then.
            with open(f"/proc/{proc.pid}/status") as f:
                ignored = int(re.search(r"^SigIgn:\s*([0-9a-f]+)$", f.read(), re.M).group(1), 16)
            self.assertTrue(ignored & (1 << (signal.SIGPIPE - 1)), "SIGPIPE ignored")
            x.stop()
            code = proc.end()
            err = proc.error_output()
            # Status 1, as Qt gives it: a sanitizer's report ends the process with another (23).
            self.assertEqual(code, 1, f"the status once the display is gone; stderr {err!r}")
            self.assertIn("X11 connection broke", err, "a line saying the display is gone")


if __name__ == "__main__":
    Edges.program, Edges.version, Edges.changelog, Edges.metainfo, Edges.manpage = sys.argv[1:6]
    sys.exit(run(Edges))
