#!/usr/bin/python3
"""Runs the real program natively on a Wayland compositor and drives it
through AT-SPI: the main window shows, Roll draws faces, Info and OK swap the
windows, Quit ends with 0. The client's protocol trace shows the app id it
gives the compositor, which must be the desktop entry's; nothing else may
reach standard error.
Usage: wayland.py PROGRAM DESKTOP-FILE (WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
an AT-SPI bus set)."""
import os
import re
import sys

from a11y import FACE_WORDS, buttons, faces, find_frame, press, showing, wait_for
from common import Program, TestCase, not_from_qt, run

# A line of the client's protocol trace: libwayland 1.21 starts it with a clock
# in milliseconds ("[2883459.294]  -> wl_display@1.get_registry(...)"), 1.23
# adds the queue's name ("{Default Queue}"), 1.26 gives the time of day
# ("[10:58:21.453191] {Default Queue}  -> wl_display#1.get_registry(...)").
PROTOCOL = re.compile(r"^\[\s*(?:\d+\.\d+|\d\d:\d\d:\d\d\.\d+)\]|^\s+presentation clock")


class Wayland(TestCase):
    program = desktop_file = None

    def test_native_window_app_id_and_quiet(self):
        app_id_wanted = os.path.basename(self.desktop_file).removesuffix(".desktop")
        env = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("DISPLAY", None)
        with Program([self.program], env=env) as proc:
            main_frame = wait_for(lambda: (f := find_frame()) and showing(f) and f, "the main window, showing")
            named = buttons(main_frame)
            press(named["Roll"])
            rolled = wait_for(lambda: "blank" not in faces(main_frame).values() and faces(main_frame),
                              "faces after Roll")
            self.assertTrue(sorted(rolled) == list(range(1, 11)) and set(rolled.values()) <= FACE_WORDS,
                            f"the faces after Roll read {rolled}")

            press(named["Info"])
            info = wait_for(lambda: (f := find_frame("Information")) and showing(f) and f, "Information, showing")
            wait_for(lambda: not showing(main_frame), "the main window to hide")
            press(buttons(info)["OK"])
            wait_for(lambda: showing(main_frame), "the main window back")
            wait_for(lambda: not showing(info), "Information to hide")
            self.assertEqual(faces(main_frame), rolled, "Info and OK changed the faces")

            press(named["Quit"])
            status = proc.end()
            trace = proc.error_output().splitlines()

        self.assertEqual(status, 0, "Quit's status")
        app_ids = [m.group(1) for line in trace if (m := re.search(r'set_app_id\("([^"]*)"\)', line))]
        self.assertTrue(app_ids and set(app_ids) == {app_id_wanted},
                        f"app ids given to the compositor: {app_ids}, wanted {app_id_wanted!r}")
        others = not_from_qt([line for line in trace if not PROTOCOL.match(line)], self.program)
        self.assertEqual(others, [], "unexpected output on standard error")
        print(f"native Wayland, app id {app_id_wanted}, faces {', '.join(rolled[s] for s in sorted(rolled))}")


if __name__ == "__main__":
    Wayland.program, Wayland.desktop_file = sys.argv[1], sys.argv[2]
    sys.exit(run(Wayland))
