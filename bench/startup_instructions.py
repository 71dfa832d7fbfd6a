#!/usr/bin/python3
"""Start-up in instructions: runs the program and its baselines under
callgrind, one after the other on one X display, and counts the instructions
each executes from its start to its window's first paint. Unlike the time,
the count is the same from run to run whatever else the machine is doing, so
a small change in start-up shows. Prints each count and the program's ratio
to each baseline.
Usage: startup_instructions.py EMPTY CONTENT PROGRAM [RELEASE] (DISPLAY must
be set; a QT_SCALE_FACTOR is passed on to all)."""
import glob
import os
import subprocess
import sys
import tempfile

from Xlib import X
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xwin import TITLE, connection, title_of  # noqa: E402

dpy = connection()
root = dpy.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
dpy.damage_query_version()
DAMAGE_NOTIFY = dpy.extension_event.DamageNotify


def instructions_to_first_paint(program, title, folder):
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/out.%p", program],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    while True:
        event = dpy.next_event()
        if event.type == X.CreateNotify and event.parent == root:
            event.window.damage_create(damage.DamageReportNonEmpty)
        elif event.type == X.MapNotify and title_of(event.window) == title:
            window = event.window
        elif event.type == DAMAGE_NOTIFY and window is not None and event.drawable.id == window.id:
            break
    # The dump is written before callgrind_control returns.
    subprocess.run(["callgrind_control", "--dump", str(proc.pid)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    proc.terminate()
    proc.wait()
    dump = sorted(glob.glob(f"{folder}/out.{proc.pid}.*"))[0]
    with open(dump) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                count = int(line.split()[1])
    for file in glob.glob(f"{folder}/out.{proc.pid}*"):
        os.remove(file)
    return count


def main():
    runs = {"empty": (sys.argv[1], "Empty floor"), "content": (sys.argv[2], "Content floor"),
            "program": (sys.argv[3], TITLE)}
    if len(sys.argv) > 4:
        runs["release"] = (sys.argv[4], TITLE)
    with tempfile.TemporaryDirectory() as folder:
        counts = {name: instructions_to_first_paint(path, title, folder) for name, (path, title) in runs.items()}
    print("start-up to the first paint, in instructions (callgrind):")
    for name, count in counts.items():
        print(f"  {name:8} {count / 1e6:8.2f} million")
    for baseline in ("content", "empty", "release"):
        if baseline in counts:
            print(f"  program / {baseline}: {counts['program'] / counts[baseline]:.3f}")


if __name__ == "__main__":
    main()
