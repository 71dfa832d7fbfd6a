"""Reading and pressing the program's controls through AT-SPI, as a screen reader does."""
import re

import pyatspi
from gi.repository import GLib

from common import TITLE, Failure, wait_until


def wait_for(predicate, what):
    """Waits as common.wait_until does, through the errors of an accessible
    that goes away while it is read."""
    return wait_until(predicate, what, interval=0.1, retry_on=(GLib.GError, LookupError))


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_frame(title=TITLE):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for frame in app:
            if frame is not None and frame.name == title:
                return frame
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def buttons(frame):
    return {n.name: n for n in descendants(frame) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}


FACE = re.compile(r"^Die (\d+): (.*)$")
FACE_WORDS = {"blank", "ten", "one"} | {str(d) for d in range(2, 10)}


def faces(frame):
    """Slot number to the word a screen reader says for that face, from each face's name."""
    found = {}
    for n in descendants(frame):
        m = FACE.match(n.name or "")
        if m:
            found[int(m.group(1))] = m.group(2)
    return found


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n in ("Press", "press", "click")), None)
    if index is None:
        raise Failure(f"{node.name!r} offers no press action, only {names}")
    action.doAction(index)
