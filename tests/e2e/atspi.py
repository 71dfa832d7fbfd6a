#!/usr/bin/python3
"""Reads and drives the real program through AT-SPI, as a screen reader does:
names of the controls, each face by its slot and its value in words after a
Roll pressed through the accessible action, the tally, then Quit the same way.
Usage: atspi.py PROGRAM (DISPLAY and a D-Bus session with the AT-SPI bus set)."""
import os
import re
import sys

from a11y import FACE_WORDS, buttons, descendants, faces, find_frame, press, wait_for
from common import Program, TestCase, run


class Atspi(TestCase):
    program = None

    def test_read_and_pressed_as_a_screen_reader_does(self):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with Program([self.program], env=env) as proc:
            frame = wait_for(find_frame, "the main window on the accessibility bus")
            named = buttons(frame)
            for name in ("Roll", "ReRoll Tens", "Quit", "Info"):
                self.assertIn(name, named, f"no button named {name!r}; buttons are {sorted(named)}")

            before = wait_for(lambda: len(faces(frame)) == 10 and faces(frame), "ten named faces")
            self.assertEqual(set(before.values()), {"blank"}, f"faces before the first Roll: {before}")

            press(named["Roll"])
            after = wait_for(lambda: "blank" not in faces(frame).values() and faces(frame), "faces after Roll")
            self.assertTrue(sorted(after) == list(range(1, 11)) and set(after.values()) <= FACE_WORDS,
                            f"the faces after Roll read {after}")
            tally = [n.name for n in descendants(frame)
                     if re.fullmatch(r"\d+ successes|1 success|No successes|Botch!", n.name or "")]
            self.assertEqual(len(tally), 1, f"no one tally: {tally}")
            print("faces read through AT-SPI:", ", ".join(after[s] for s in sorted(after)), "; tally:", tally[0])

            press(named["Quit"])
            self.assertEqual(proc.end(), 0, "the status of Quit through AT-SPI")


if __name__ == "__main__":
    Atspi.program = sys.argv[1]
    sys.exit(run(Atspi))
