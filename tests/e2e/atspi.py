#!/usr/bin/python3
"""Reads and drives the real program through AT-SPI, as a screen reader does:
names of the controls, the faces with their slot descriptions after a Roll
pressed through the accessible action, then Quit the same way.
Usage: atspi.py PROGRAM (DISPLAY and a D-Bus session with the AT-SPI bus set)."""
import os
import subprocess
import sys
import time

import pyatspi

TITLE = "Morvek Dice Pool Generator"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(predicate, what, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:
            value = None
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for frame in app:
            if frame is not None and frame.name == TITLE:
                return frame
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n in ("Press", "press", "click")), None)
    if index is None:
        fail(f"{node.name!r} offers no press action, only {names}")
    action.doAction(index)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([sys.argv[1]], env=env)
    try:
        frame = wait_for(find_frame, "the main window on the accessibility bus")
        nodes = list(descendants(frame))
        buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        for name in ("Roll", "ReRoll Tens", "Quit", "Info"):
            if name not in buttons:
                fail(f"no button named {name!r}; buttons are {sorted(buttons)}")

        def faces():
            found = {}
            for n in descendants(frame):
                if n.description.startswith("Die "):
                    slot = int(n.description.split(",")[0][4:])
                    found[slot] = (n.name, n.description)
            return found

        before = wait_for(lambda: len(faces()) == 10 and faces(), "ten described faces")
        if any(name.strip() for name, _ in before.values()):
            fail(f"faces before the first Roll are not blank: {before}")

        press(buttons["Roll"])
        after = wait_for(lambda: all(n.strip() for n, _ in faces().values()) and faces(), "faces after Roll")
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

        press(buttons["Quit"])
        status = proc.wait(timeout=10)
        if status != 0:
            fail(f"Quit through AT-SPI ended with status {status}")
        print("PASS: AT-SPI")
    finally:
        if proc.poll() is None:
            proc.kill()


if __name__ == "__main__":
    main()
