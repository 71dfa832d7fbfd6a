#!/usr/bin/python3
"""Start-up benchmark. Runs the program and its baselines in turn, round
after round, on one X display: the empty floor (an empty Qt window of the
same size), the content floor (a plain Qt window with the same content) and,
when given, the last release's program. For each start it takes the time from
process start to the window's MapNotify, to its first damage (the first paint
reaching the X server, through XDamage) and the peak resident memory; for the
two programs also the first Info click to the Information window's MapNotify.
Prints medians and the program's ratio to each baseline, each start-up ratio
with its 90 % interval: on a busy machine a run of 25 rounds cannot tell
apart starts a few per cent apart, and the interval says how far it can.
Usage: startup.py ROUNDS EMPTY CONTENT PROGRAM [RELEASE] (DISPLAY must be set;
a QT_SCALE_FACTOR is passed on to all)."""
import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from first_paint import TITLE, dpy, drain, root, wait_first_paint, wait_mapped  # noqa: E402
from layout import MAIN, middle  # noqa: E402
from session import Input  # noqa: E402
from xwin import send_close  # noqa: E402

# The middle of Info, in the window's own pixels at Qt's scale factor.
SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1"))
INFO_BUTTON = tuple(round(c * SCALE) for c in middle(MAIN, "Info"))


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def interval(a, b, draws=2000):
    """The 90 % interval of median(a) / median(b), by resampling the rounds."""
    draw = random.Random(0)
    ratios = sorted(statistics.median(draw.choices(a, k=len(a))) / statistics.median(draw.choices(b, k=len(b)))
                    for _ in range(draws))
    return ratios[draws // 20], ratios[-draws // 20]


def one_start(program, title, click_info=False):
    drain()
    start = time.perf_counter()
    proc = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    mapped, painted, window = wait_first_paint(title)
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
    rounds = int(sys.argv[1])
    runs = {"empty": (sys.argv[2], "Empty floor"), "content": (sys.argv[3], "Content floor"),
            "program": (sys.argv[4], TITLE)}
    if len(sys.argv) > 5:
        runs["release"] = (sys.argv[5], TITLE)
    programs = [name for name in runs if runs[name][1] == TITLE]
    for path, title in runs.values():  # warm the file cache for all
        one_start(path, title)
    results = {name: [] for name in runs}
    order = list(runs)
    for i in range(rounds):
        shift = i % len(order)
        for name in order[shift:] + order[:shift]:  # each takes each place in turn
            path, title = runs[name]
            results[name].append(one_start(path, title, click_info=name in programs))

    def med(name, key):
        return statistics.median(r[key] for r in results[name])

    print(f"start-up, medians of {rounds} rounds, in turn:")
    print(f"  {'':8} {'mapped':>9} {'painted':>9} {'peak RSS':>10}")
    for name in runs:
        print(f"  {name:8} {med(name, 'mapped') * 1000:6.1f} ms {med(name, 'painted') * 1000:6.1f} ms "
              f"{med(name, 'rss') / 1024:6.1f} MiB")

    def ratio(baseline, key):
        """The program's median over the baseline's; for a time, with its interval."""
        value = f"{med('program', key) / med(baseline, key):.3f}"
        if key == "rss":
            return value
        low, high = interval([r[key] for r in results["program"]], [r[key] for r in results[baseline]])
        return f"{value} ({low:.2f} to {high:.2f})"

    for baseline in ("content", "empty", "release"):
        if baseline in runs:
            print(f"  program / {baseline}: mapped {ratio(baseline, 'mapped')}, "
                  f"painted {ratio(baseline, 'painted')}, memory {ratio(baseline, 'rss')}")
    for name in programs:
        infos = [r["info"] for r in results[name]]
        print(f"  {name}: first Info click to the Information window mapped: "
              f"median {statistics.median(infos) * 1000:.1f} ms, worst {max(infos) * 1000:.1f} ms")


if __name__ == "__main__":
    main()
