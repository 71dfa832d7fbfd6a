#!/usr/bin/python3
"""Starts the installed program and checks that a desktop can match its window
to its menu entry: the window carries the icon, and its WM_CLASS is the one
the desktop entry names. Quits through the Quit button.
Usage: installed.py PROGRAM DESKTOP-FILE (DISPLAY must be set)."""
import configparser
import sys

from common import TestCase, run
from layout import MAIN, middle
from xwin import click, property_values, start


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

            icon = property_values(win, "_NET_WM_ICON")
            self.assertTrue(icon, "the window has no _NET_WM_ICON")
            sizes, i = [], 0
            while i + 2 <= len(icon):
                w, h = icon[i], icon[i + 1]
                sizes.append((w, h))
                i += 2 + w * h
            self.assertTrue((29, 29) in sizes and max(sizes)[0] >= 64,
                            f"icon sizes {sizes} lack the 29-pixel face or a large one")

            click(win, *middle(MAIN, "Quit"))
            self.assertEqual(proc.end(), 0, "Quit's status")
        print(f"installed program, WM_CLASS {wm_class}, icon sizes {sizes}")


if __name__ == "__main__":
    Installed.program, Installed.desktop_file = sys.argv[1], sys.argv[2]
    sys.exit(run(Installed))
