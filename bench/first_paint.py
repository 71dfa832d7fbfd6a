"""Watching a program's window come up on the X display of DISPLAY, from
outside: its MapNotify, then its first damage (the first paint reaching the X
server, through XDamage)."""
import os
import sys
import time

from Xlib import X
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xwin import TITLE, connection, title_of  # noqa: E402,F401

dpy = connection()
root = dpy.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
dpy.damage_query_version()
DAMAGE_NOTIFY = dpy.extension_event.DamageNotify


def drain():
    """Forgets what happened before: the next start is watched alone."""
    while dpy.pending_events():
        dpy.next_event()


def wait_mapped(title):
    while True:
        event = dpy.next_event()
        if event.type == X.MapNotify and title_of(event.window) == title:
            return time.perf_counter()


def wait_first_paint(title):
    """Returns when the window titled so was mapped, when it was first
    painted, and the window, once it has been painted."""
    mapped = window = None
    while True:
        event = dpy.next_event()
        if event.type == X.CreateNotify and event.parent == root:
            # Watched from its creation, before the first paint can reach it;
            # the damage goes with the window. Its own map is watched too: a
            # window manager maps it inside its frame, out of the root's sight.
            event.window.damage_create(damage.DamageReportNonEmpty)
            event.window.change_attributes(event_mask=X.StructureNotifyMask)
        elif event.type == X.MapNotify and window is None and title_of(event.window) == title:
            mapped, window = time.perf_counter(), event.window
        elif event.type == DAMAGE_NOTIFY and window is not None and event.drawable.id == window.id:
            return mapped, time.perf_counter(), window
