#!/usr/bin/python3
"""Reads and drives the real program through AT-SPI, as a screen reader does:
names of the controls, the faces with their slot descriptions after a Roll
pressed through the accessible action, then Quit the same way.
Usage: atspi.py PROGRAM (DISPLAY and a D-Bus session with the AT-SPI bus set)."""
import os
import subprocess
import sys

from a11y import buttons, descendants, fail, faces, find_frame, press, wait_for


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([sys.argv[1]], env=env)
    try:
        frame = wait_for(find_frame, "the main window on the accessibility bus")
        named = buttons(frame)
        for name in ("Roll", "ReRoll Tens", "Quit", "Info"):
            if name not in named:
                fail(f"no button named {name!r}; buttons are {sorted(named)}")

        before = wait_for(lambda: len(faces(frame)) == 10 and faces(frame), "ten described faces")
        if any(name.strip() for name, _ in before.values()):
            fail(f"faces before the first Roll are not blank: {before}")

        press(named["Roll"])
        after = wait_for(lambda: all(n.strip() for n, _ in faces(frame).values()) and faces(frame),
                         "faces after Roll")
        for slot, (name, description) in sorted(after.items()):
            if name not in [str(d) for d in range(10)]:
                fail(f"die {slot} reads {name!r}")
            cue = {"0": ", ten", "1": ", one"}.get(name, "")
            if description != f"Die {slot}{cue}":
                fail(f"die {slot} showing {name!r} is described as {description!r}")
        tally = [n for n in descendants(frame) if n.description == "Successes"]
        if not tally or not tally[0].name:
            fail("the tally is not readable")
        print("faces read through AT-SPI:", " ".join(after[s][0] for s in sorted(after)), "tally", tally[0].name)

        press(named["Quit"])
        status = proc.wait(timeout=10)
        if status != 0:
            fail(f"Quit through AT-SPI ended with status {status}")
        print("PASS: AT-SPI")
    finally:
        if proc.poll() is None:
            proc.kill()


if __name__ == "__main__":
    main()
