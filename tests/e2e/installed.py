#!/usr/bin/python3
"""Starts the installed program and checks that a desktop can match its window
to its menu entry: the window carries the icon, and its WM_CLASS is the one
the desktop entry names. Quits through the Quit button. Then once more at
twice the density, where the larger icons come from the installed file of
finer renderings, closed as a desktop closes it.
Usage: installed.py PROGRAM DESKTOP-FILE (DISPLAY must be set)."""
import configparser
import os
import sys

from xwin import click, fail, property_values, send_close, start, wait_exit


def main():
    program, desktop_file = sys.argv[1], sys.argv[2]
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_file)
    wm_class_wanted = entry["Desktop Entry"]["StartupWMClass"]

    for scale, largest in ((1, 64), (2, 128)):
        proc, win = start(program, env=dict(os.environ, QT_SCALE_FACTOR=str(scale)))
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
        # Qt gives each size in the screen's pixels: the face is 29 pixels at 1x.
        face = 29 * scale
        if (face, face) not in sizes or max(sizes)[0] != largest:
            fail(f"at scale {scale} the icon sizes {sizes} lack the {face}-pixel face or reach not {largest} pixels")

        # At 1x by Quit; larger, the window reaches past Xvfb's screen: closed as a desktop does.
        if scale == 1:
            click(win, 368 + 40, 256 + 12)  # Quit
        else:
            send_close(win)
        status = wait_exit(proc)
        if status != 0:
            fail(f"the program ended with status {status}")
        print(f"PASS: installed program at scale {scale}, WM_CLASS {wm_class}, icon sizes {sizes}")


if __name__ == "__main__":
    main()
