#!/usr/bin/python3
"""Starts the installed program and checks that a desktop can match its window
to its menu entry: the window carries the icon, and its WM_CLASS is the one
the desktop entry names. Quits through the Quit button.
Usage: installed.py PROGRAM DESKTOP-FILE (DISPLAY must be set)."""
import configparser
import sys

from layout import MAIN, middle
from xwin import click, fail, property_values, start, wait_exit


def main():
    program, desktop_file = sys.argv[1], sys.argv[2]
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_file)
    wm_class_wanted = entry["Desktop Entry"]["StartupWMClass"]

    proc, win = start(program)
    wm_class = win.get_wm_class()
    if not wm_class or wm_class_wanted not in wm_class:
        fail(f"WM_CLASS {wm_class} does not match the entry's {wm_class_wanted!r}")

    icon = property_values(win, "_NET_WM_ICON")
    if not icon:
        fail("the window has no _NET_WM_ICON")
    sizes, i = [], 0
    while i + 2 <= len(icon):
        w, h = icon[i], icon[i + 1]
        sizes.append((w, h))
        i += 2 + w * h
    if (29, 29) not in sizes or max(sizes)[0] < 64:
        fail(f"icon sizes {sizes} lack the 29-pixel face or a large one")

    click(win, *middle(MAIN, "Quit"))
    status = wait_exit(proc)
    if status != 0:
        fail(f"Quit ended with status {status}")
    print(f"PASS: installed program, WM_CLASS {wm_class}, icon sizes {sizes}")


if __name__ == "__main__":
    main()
