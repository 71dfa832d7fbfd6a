#!/usr/bin/python3
"""Reads and drives the real program through AT-SPI, as a screen reader does:
names of the controls, each face by its slot and its value in words after a
Roll pressed through the accessible action, the tally, then Quit the same way.
Usage: atspi.py PROGRAM (DISPLAY and a D-Bus session with the AT-SPI bus set)."""
import os
import re
import sys

from a11y import FACE_WORDS, buttons, descendants, fail, faces, find_frame, press, wait_for
from common import Program


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with Program([sys.argv[1]], env=env) as proc:
        frame = wait_for(find_frame, "the main window on the accessibility bus")
        named = buttons(frame)
        for name in ("Roll", "ReRoll Tens", "Quit", "Info"):
            if name not in named:
                fail(f"no button named {name!r}; buttons are {sorted(named)}")

        before = wait_for(lambda: len(faces(frame)) == 10 and faces(frame), "ten named faces")
        if set(before.values()) != {"blank"}:
            fail(f"faces before the first Roll are not blank: {before}")

        press(named["Roll"])
        after = wait_for(lambda: "blank" not in faces(frame).values() and faces(frame), "faces after Roll")
        if sorted(after) != list(range(1, 11)) or not set(after.values()) <= FACE_WORDS:
            fail(f"the faces after Roll read {after}")
        tally = [n.name for n in descendants(frame)
                 if re.fullmatch(r"\d+ successes|1 success|No successes|Botch!", n.name or "")]
        if len(tally) != 1:
            fail(f"no one tally: {tally}")
        print("faces read through AT-SPI:", ", ".join(after[s] for s in sorted(after)), "; tally:", tally[0])

        press(named["Quit"])
        status = proc.end()
        if status != 0:
            fail(f"Quit through AT-SPI ended with status {status}")
        print("PASS: AT-SPI")


if __name__ == "__main__":
    main()
