#!/usr/bin/python3
"""Drives the real program on an X display as a user would, from outside:
finds its window by title, clicks Roll and sees the faces change, swaps to the
Information window and back, by the keypad's Enter and by mouse, quits; then
starts it again and closes it the way a window manager does. Usage: smoke.py PATH-TO-PROGRAM (DISPLAY must be set)."""
import sys

from layout import INFORMATION, MAIN, middle
from xwin import TITLE, click, fail, find, key, pixels, send_close, start, wait_exit, wait_focus, wait_for


def main():
    program = sys.argv[1]

    # What it does not take is named on standard error and changes nothing else.
    proc, win = start(program, "--no-such-option", "stray.txt")
    geometry = win.get_geometry()
    if (geometry.width, geometry.height) != (473, 297):
        fail(f"main window is {geometry.width}x{geometry.height}, expected 473x297")

    faces_before = wait_for(lambda: pixels(win, 0, 0, 473, 40), "the faces band")
    click(win, *middle(MAIN, "Roll"))
    wait_for(lambda: pixels(win, 0, 0, 473, 40) != faces_before, "faces to change after Roll")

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
    status = wait_exit(proc)
    if status != 0:
        fail(f"Quit ended with status {status}")
    # Qt may add its own lines (no XDG_RUNTIME_DIR here); ours is one.
    warning = [line for line in proc.error_output().splitlines() if line.startswith("morvek-dice:")]
    if len(warning) != 1 or "'--no-such-option'" not in warning[0] or "'stray.txt'" not in warning[0]:
        fail(f"standard error should name both ignored arguments on one line: {warning!r}")

    proc, win = start(program)
    send_close(win)
    status = wait_exit(proc)
    if status != 0:
        fail(f"closing the window ended with status {status}")
    print("PASS: end-to-end under X11")


if __name__ == "__main__":
    main()
