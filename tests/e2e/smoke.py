#!/usr/bin/python3
"""Drives the real program on an X display as a user would, from outside:
finds its window by title, clicks Roll and sees the faces change, swaps to the
Information window and back, by the keypad's Enter and by mouse, quits; then
starts it again and closes it the way a window manager does. Usage: smoke.py PATH-TO-PROGRAM (DISPLAY must be set)."""
import sys

from common import TestCase, run, wait_until
from layout import INFORMATION, MAIN, middle, size
from xwin import TITLE, click, find, key, pixels, send_close, start, wait_focus


class X11(TestCase):
    program = None

    def test_roll_information_and_quit(self):
        # What it does not take is named on standard error and changes nothing else.
        proc, win = start(self.program, "--no-such-option", "stray.txt")
        with proc:
            geometry = win.get_geometry()
            width, height = size(MAIN)
            self.assertEqual((geometry.width, geometry.height), (width, height), "the main window's size")

            faces_before = wait_until(lambda: pixels(win, 0, 0, width, 40), "the faces band")
            click(win, *middle(MAIN, "Roll"))
            wait_until(lambda: pixels(win, 0, 0, width, 40) != faces_before, "faces to change after Roll")

            click(win, *middle(MAIN, "Info"))
            info = find("Information")
            find(TITLE, mapped=False)
            wait_focus(info, "Information")
            key("KP_Enter")  # OK has the focus; the keypad's Enter presses it
            win = find(TITLE)
            find("Information", mapped=False)

            click(win, *middle(MAIN, "Info"))  # again, and back by mouse
            info = find("Information")
            wait_focus(info, "Information")
            click(info, *middle(INFORMATION, "OK"))
            win = find(TITLE)
            find("Information", mapped=False)

            click(win, *middle(MAIN, "Quit"))
            self.assertEqual(proc.end(), 0, "Quit's status")
            # Qt may add its own lines (no XDG_RUNTIME_DIR here); ours is one.
            warning = [line for line in proc.error_output().splitlines() if line.startswith("morvek-dice:")]
            self.assertTrue(len(warning) == 1 and "'--no-such-option'" in warning[0] and "'stray.txt'" in warning[0],
                            f"standard error should name both ignored arguments on one line: {warning!r}")

    def test_closed_as_a_window_manager_closes_it(self):
        proc, win = start(self.program)
        with proc:
            send_close(win)
            self.assertEqual(proc.end(), 0, "closing the window's status")


if __name__ == "__main__":
    X11.program = sys.argv[1]
    sys.exit(run(X11))
