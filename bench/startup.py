#!/usr/bin/python3
"""Start-up benchmark: time from process start until the main window is
mapped, and peak resident memory, for the program and for the floor (an empty
Qt window), alternating runs. Prints medians and ratios.
Usage: startup.py FLOOR PROGRAM [RUNS] (DISPLAY must be set)."""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xwin import dpy, root, send_close, title_of  # noqa: E402

root.change_attributes(event_mask=X.SubstructureNotifyMask)


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_run(program, wanted):
    while dpy.pending_events():
        dpy.next_event()
    start = time.perf_counter()
    proc = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    window = None
    while window is None:
        event = dpy.next_event()
        if event.type == X.MapNotify and title_of(event.window) == wanted:
            window = event.window
    elapsed = time.perf_counter() - start
    time.sleep(0.3)  # let it settle before reading its peak memory
    rss = peak_rss_kib(proc.pid)
    send_close(window)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
    return elapsed, rss


def main():
    floor, program = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    one_run(floor, "Floor")  # warm the file cache for both
    one_run(program, "Morvek Dice Pool Generator")
    results = {"floor": [], "program": []}
    for _ in range(runs):
        results["floor"].append(one_run(floor, "Floor"))
        results["program"].append(one_run(program, "Morvek Dice Pool Generator"))
    med = {k: (statistics.median(t for t, _ in v), statistics.median(r for _, r in v)) for k, v in results.items()}
    print(f"start-up to mapped window, median of {runs}:")
    print(f"  floor   {med['floor'][0] * 1000:7.1f} ms   peak RSS {med['floor'][1] / 1024:6.1f} MiB")
    print(f"  program {med['program'][0] * 1000:7.1f} ms   peak RSS {med['program'][1] / 1024:6.1f} MiB")
    print(f"  ratio   time {med['program'][0] / med['floor'][0]:.2f} (target <= 1.25)   "
          f"memory {med['program'][1] / med['floor'][1]:.2f} (target <= 1.2)")


if __name__ == "__main__":
    main()
