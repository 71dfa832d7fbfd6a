#!/usr/bin/python3
"""Drives the real program on an X display as a user would, from outside:
finds its window by title, clicks Roll and sees the faces change, swaps to the
Information window and back, quits; then starts it again and closes it the way
a window manager does. Usage: smoke.py PATH-TO-PROGRAM (DISPLAY must be set)."""
import subprocess
import sys
import time

from Xlib import X, Xatom, display, protocol
from Xlib.ext import xtest

TITLE = "Morvek Dice Pool Generator"
dpy = display.Display()
root = dpy.screen().root


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def windows():
    """Every window below the root, depth first."""
    stack = [root]
    while stack:
        w = stack.pop()
        for child in w.query_tree().children:
            yield child
            stack.append(child)


def title_of(w):
    try:
        prop = w.get_full_property(dpy.get_atom("_NET_WM_NAME"), dpy.get_atom("UTF8_STRING"))
        return prop.value.decode() if prop else w.get_wm_name()
    except Exception:
        return None


def wait_for(predicate, what, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def find(title, mapped=True):
    def look():
        for w in windows():
            if title_of(w) == title and (w.get_attributes().map_state == X.IsViewable) == mapped:
                return w
        return None
    return wait_for(look, f"{'mapped' if mapped else 'unmapped'} window {title!r}")


def origin(w):
    pos = w.translate_coords(root, 0, 0)
    return -pos.x, -pos.y


def click(w, x, y):
    ox, oy = origin(w)
    xtest.fake_input(dpy, X.MotionNotify, x=ox + x, y=oy + y)
    xtest.fake_input(dpy, X.ButtonPress, 1)
    xtest.fake_input(dpy, X.ButtonRelease, 1)
    dpy.sync()


def pixels(w, x, y, width, height):
    return w.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data


def start(program):
    proc = subprocess.Popen([program])
    main = find(TITLE)
    return proc, main


def wait_exit(proc):
    try:
        return proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("program did not end")


def main():
    program = sys.argv[1]

    proc, win = start(program)
    geometry = win.get_geometry()
    if (geometry.width, geometry.height) != (473, 297):
        fail(f"main window is {geometry.width}x{geometry.height}, expected 473x297")

    faces_before = wait_for(lambda: pixels(win, 0, 0, 473, 40), "the faces band")
    click(win, 352 + 56, 120 + 12)  # Roll
    wait_for(lambda: pixels(win, 0, 0, 473, 40) != faces_before, "faces to change after Roll")

    click(win, 24 + 37, 256 + 12)  # Info
    info = find("Information")
    find(TITLE, mapped=False)
    time.sleep(0.2)
    click(info, 120 + 37, 416 + 12)  # OK
    win = find(TITLE)
    find("Information", mapped=False)

    click(win, 368 + 40, 256 + 12)  # Quit
    status = wait_exit(proc)
    if status != 0:
        fail(f"Quit ended with status {status}")

    proc, win = start(program)
    event = protocol.event.ClientMessage(
        window=win, client_type=dpy.get_atom("WM_PROTOCOLS"),
        data=(32, [dpy.get_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    win.send_event(event)
    dpy.sync()
    status = wait_exit(proc)
    if status != 0:
        fail(f"closing the window ended with status {status}")
    print("PASS: end-to-end under X11")


if __name__ == "__main__":
    main()
