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

from common import TestCase, run, wait_until
from layout import MAIN, middle
from xwin import click, property_values, send_close, start


def icon_sizes(win):
    """The sizes in the window's icon, once it has one: the program sets it
    just after the window first shows."""
    icon = wait_until(lambda: property_values(win, "_NET_WM_ICON"), "the window's icon")
    sizes, i = [], 0
    while i + 2 <= len(icon):
        w, h = icon[i], icon[i + 1]
        sizes.append((w, h))
        i += 2 + w * h
    return sizes


class Installed(TestCase):
    program = desktop_file = None

    def test_window_matches_the_menu_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.desktop_file)
        wm_class_wanted = entry["Desktop Entry"]["StartupWMClass"]

        proc, win = start(self.program)
        with proc:
            wm_class = win.get_wm_class()
            self.assertTrue(wm_class and wm_class_wanted in wm_class,
                            f"WM_CLASS {wm_class} does not match the entry's {wm_class_wanted!r}")
            # The face, and the theme sizes up to those window lists draw.
            sizes = icon_sizes(win)
            self.assertTrue((29, 29) in sizes and sizes and max(sizes)[0] == 64,
                            f"icon sizes {sizes} lack the 29-pixel face or end other than at 64 pixels")

            click(win, *middle(MAIN, "Quit"))
            self.assertEqual(proc.end(), 0, "Quit's status")
        print(f"installed program, WM_CLASS {wm_class}, icon sizes {sizes}")

    def test_dense_screen_gets_the_larger_icons(self):
        # Qt gives each size in the screen's pixels: the face is 58 at 2x, and
        # 128 pixels come only from the installed finer renderings.
        proc, win = start(self.program, env=dict(os.environ, QT_SCALE_FACTOR="2"))
        with proc:
            sizes = icon_sizes(win)
            self.assertTrue((58, 58) in sizes and sizes and max(sizes)[0] == 128,
                            f"at twice the density the icon sizes {sizes} lack the face or 128 pixels")
            # The window reaches past Xvfb's screen: closed as a desktop does.
            send_close(win)
            self.assertEqual(proc.end(), 0, "closing's status")
        print(f"installed program at twice the density, icon sizes {sizes}")


if __name__ == "__main__":
    Installed.program, Installed.desktop_file = sys.argv[1], sys.argv[2]
    sys.exit(run(Installed))
