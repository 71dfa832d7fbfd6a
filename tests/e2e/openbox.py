#!/usr/bin/python3
"""Every button openbox's frame draws does what it shows. openbox 3.6 draws
iconify, maximise and close on every normal window, whatever its hints say:
iconify hides the window until a task list brings it back as it was,
maximise changes nothing on a window of fixed size, close on the main window
ends the program and close on Information does what its OK does. Each button
is found as the window openbox makes for it, and clicked.
Usage: openbox.py PATH-TO-PROGRAM (DISPLAY must be set, with no window manager)."""
import os
import sys
import tempfile

from Xlib import X

import desktops
import session
from common import INFO_TITLE, TITLE, Program, TestCase, run, wait_until
from layout import MAIN, middle
from xwin import (ICONIC, NORMAL, activate, atom_names, click, click_until, connection, find, frame_of, origin,
                  placement, whole, wm_state)

# Title, then iconify, maximise and close: no window icon, so that every
# square in the title bar is a button.
TITLE_LAYOUT = "LIMC"


def buttons(w):
    """The middles of the frame's buttons, left to right, on the screen: the
    mapped squares above the window."""
    _, top = origin(w)
    found = []
    for child in session.windows(connection(), top=frame_of(w)):
        g = child.get_geometry()
        x, y = origin(child)
        if g.width == g.height and y + g.height <= top and child.get_attributes().map_state == X.IsViewable:
            found.append((x + g.width // 2, y + g.height // 2))
    return sorted(found)


def framed_buttons(w, name):
    """The buttons once the frame is whole, so that they stay where they are found."""
    return wait_until(lambda: whole(w) and len(found := buttons(w)) == len(TITLE_LAYOUT) - 1 and found,
                      f"openbox to frame {name} with its iconify, maximise and close buttons")


def shown(w):
    return w.get_attributes().map_state == X.IsViewable


class OnOpenbox(TestCase):
    program = None

    def iconify_maximise_and_back(self, w, name, meanwhile=lambda: None):
        """Maximise, then iconify: openbox acts on clicks in turn, so once the
        window is iconic the maximise click has been dealt with, and the
        window comes back at its place and size, not maximised."""
        before = placement(w)
        iconify, maximise, _ = framed_buttons(w, name)
        session.Input(connection()).click(*maximise)
        session.Input(connection()).click(*iconify)
        wait_until(lambda: wm_state(w) == ICONIC, f"{name} to iconify from its frame")
        meanwhile()
        activate(w)
        # openbox animates the frame back around the window: a click is made
        # once the whole window can be seen, not once it is at its place.
        wait_until(lambda: wm_state(w) == NORMAL and whole(w) and placement(w) == before,
                   f"{name} to come back whole at its place and size, {before}, not maximised")
        maximised = {s for s in atom_names(w, "_NET_WM_STATE") if "MAXIMIZED" in s or "FULLSCREEN" in s}
        self.assertFalse(maximised, f"{name} is left {maximised}")

    def test_each_button(self):
        with tempfile.TemporaryDirectory(prefix="morvek-openbox-") as root:
            env = dict(session.private_home(root), DISPLAY=os.environ["DISPLAY"])
            with desktops.openbox(env, TITLE_LAYOUT), Program([self.program], env=env) as proc:
                main = find(TITLE)
                self.iconify_maximise_and_back(main, "the main window")

                click(main, *middle(MAIN, "Info"))
                info = find(INFO_TITLE)
                self.iconify_maximise_and_back(
                    info, "Information",
                    meanwhile=lambda: self.assertFalse(shown(main), "the main window while Information is iconic"))

                # openbox's close on Information, which the window does not offer, does what OK does.
                click_until(session.Input(connection()), lambda: framed_buttons(info, "Information")[-1],
                            lambda: shown(main) and not shown(info),
                            "Information's close button to bring back the main window")
                self.assertIsNone(proc.poll(), "the program after Information's close button")

                proc.stop_watching()
                click_until(session.Input(connection()), lambda: framed_buttons(main, "the main window")[-1],
                            lambda: proc.poll() is not None, "the main window's close button to end the program")
                self.assertEqual(proc.end(), 0, "the main window's close button's status")


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    OnOpenbox.program = argv[0]
    return run(OnOpenbox)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
