#!/usr/bin/python3
"""Start-up benchmark. Runs the program and two floors in turn, round after
round, on one X display: the empty floor (an empty Qt window of the same
size) and the content floor (a plain Qt window with the same content). For
each start it takes the time from process start to the window's MapNotify,
to its first damage (the first paint reaching the X server, through XDamage)
and the peak resident memory; for the program also the first Info click to
the Information window's MapNotify. Prints medians and the program's ratios
to both floors.
Usage: startup.py EMPTY CONTENT PROGRAM [ROUNDS] (DISPLAY must be set; a
QT_SCALE_FACTOR is passed on to all three)."""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from layout import MAIN, middle  # noqa: E402
from session import Input  # noqa: E402
from xwin import TITLE, connection, send_close, title_of  # noqa: E402

dpy = connection()
root = dpy.screen().root

root.change_attributes(event_mask=X.SubstructureNotifyMask)
dpy.damage_query_version()
DAMAGE_NOTIFY = dpy.extension_event.DamageNotify
# The middle of Info, in the window's own pixels at Qt's scale factor.
SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1"))
INFO_BUTTON = tuple(round(c * SCALE) for c in middle(MAIN, "Info"))


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def drain():
    while dpy.pending_events():
        dpy.next_event()


def wait_mapped(title):
    while True:
        event = dpy.next_event()
        if event.type == X.MapNotify and title_of(event.window) == title:
            return time.perf_counter()


def one_start(program, title, click_info=False):
    drain()
    start = time.perf_counter()
    proc = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    mapped = painted = None
    window = None
    while painted is None:
        event = dpy.next_event()
        if event.type == X.CreateNotify and event.parent == root:
            # Watched from its creation, before the first paint can reach it;
            # the damage goes with the window.
            event.window.damage_create(damage.DamageReportNonEmpty)
        elif event.type == X.MapNotify and title_of(event.window) == title:
            mapped, window = time.perf_counter(), event.window
        elif event.type == DAMAGE_NOTIFY and window is not None and event.drawable.id == window.id:
            painted = time.perf_counter()
    time.sleep(0.3)  # let it settle before reading its peak memory
    rss = peak_rss_kib(proc.pid)
    info = None
    if click_info:
        # At 2x the laid-out place puts Info below a small screen's edge: bring
        # the window to the corner first (no window manager here to refuse it).
        window.configure(x=0, y=0)
        dpy.sync()
        while (origin := window.translate_coords(root, 0, 0)) and (origin.x, origin.y) != (0, 0):
            dpy.next_event()
        drain()
        clicked = time.perf_counter()
        Input(dpy).click(-origin.x + INFO_BUTTON[0], -origin.y + INFO_BUTTON[1])
        info = wait_mapped("Information") - clicked
    send_close(window)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
    if click_info:
        proc.wait()
    return {"mapped": mapped - start, "painted": painted - start, "rss": rss, "info": info}


def main():
    empty, content, program = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 21
    runs = {"empty": (empty, "Empty floor"), "content": (content, "Content floor"), "program": (program, TITLE)}
    for name, (path, title) in runs.items():  # warm the file cache for all three
        one_start(path, title)
    results = {name: [] for name in runs}
    order = list(runs)
    for i in range(rounds):
        for name in order[i % 3:] + order[:i % 3]:  # each takes each place in turn
            path, title = runs[name]
            results[name].append(one_start(path, title, click_info=(name == "program")))

    def med(name, key):
        return statistics.median(r[key] for r in results[name])

    print(f"start-up, medians of {rounds} rounds, the three in turn:")
    print(f"  {'':8} {'mapped':>9} {'painted':>9} {'peak RSS':>10}")
    for name in runs:
        print(f"  {name:8} {med(name, 'mapped') * 1000:6.1f} ms {med(name, 'painted') * 1000:6.1f} ms "
              f"{med(name, 'rss') / 1024:6.1f} MiB")
    for floor in ("content", "empty"):
        print(f"  program / {floor} floor: mapped {med('program', 'mapped') / med(floor, 'mapped'):.2f}, "
              f"painted {med('program', 'painted') / med(floor, 'painted'):.2f}, "
              f"memory {med('program', 'rss') / med(floor, 'rss'):.2f}")
    infos = [r["info"] for r in results["program"]]
    print(f"  first Info click to the Information window mapped: median {statistics.median(infos) * 1000:.1f} ms, "
          f"worst {max(infos) * 1000:.1f} ms")


if __name__ == "__main__":
    main()
