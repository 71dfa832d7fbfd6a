#!/usr/bin/python3
"""Start-up on GNOME's compositor at scale 1, where the program learns the
monitors' scale through Wayland before it chooses XWayland: the program
against the program as it was before it learnt the scale (BASELINE, built
from git), and against itself told the platform it would choose
(QT_QPA_PLATFORM="xcb;wayland", so that it asks nothing of the compositor),
in turn, round after round; then each counted in instructions. The
environment is otherwise the same: without WAYLAND_DISPLAY other parts of
the start change too (in this bare session, by tens of milliseconds). mutter
runs headless on one virtual monitor with its Xwayland: the probe's cost is
its talk with mutter, and what follows is the XWayland start of every GNOME
session. A build without the program's own GNOME title bar never probes.
At a fractional SCALE (a 1920x1080 monitor, with the features Debian's GNOME
session turns on) the program goes native: its first frame, the first buffer
its trace of the Wayland protocol shows it commit, against the baseline's
first paint on XWayland; the trace itself costs the native start a little.
Usage: gnome_startup.py ROUNDS PROGRAM BASELINE [SCALE] (in a D-Bus session of
its own, as dbus-run-session gives)."""
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from common import DEADLINE  # noqa: E402
from desktops import DISPLAY_CONFIG, FRACTIONAL_FEATURES, _apply_scale, _Bus  # noqa: E402


def mutter_headless(runtime, scale):
    """mutter on one virtual monitor at scale, 1024x768 at 1, 1920x1080
    otherwise, its defaults unchanged by the user's settings but for the
    fractional features; returns the process and its X display and authority."""
    log_path = os.path.join(runtime, "mutter.log")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory")
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"):
        env.pop(key, None)
    if scale != 1:  # in a settings file of mutter's own, read as it starts
        env.update(GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=os.path.join(runtime, "config"))
        offered = subprocess.run(["gsettings", "range", "org.gnome.mutter", "experimental-features"], env=env,
                                 capture_output=True, text=True, timeout=DEADLINE).stdout.split()
        features = [f for f in FRACTIONAL_FEATURES if f"'{f}'" in offered]
        if features:
            subprocess.run(["gsettings", "set", "org.gnome.mutter", "experimental-features", repr(features)],
                           env=env, check=True, timeout=DEADLINE)
    with open(log_path, "w") as log:
        server = subprocess.Popen(["mutter", "--wayland", "--headless", "--virtual-monitor",
                                   "1024x768" if scale == 1 else "1920x1080", "--wayland-display=wayland-bench"],
                                  env=env, stdout=log, stderr=log)
    bus = _Bus()
    end = time.monotonic() + DEADLINE
    while True:
        found = re.search(r"Using public X11 display (:\d+)", open(log_path).read())
        auth = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
        if found and auth and bus.owned(DISPLAY_CONFIG):
            _apply_scale(bus, scale)
            bus.close()
            return server, found.group(1), auth[0]
        if server.poll() is not None or time.monotonic() > end:
            sys.exit(f"mutter did not start:\n{open(log_path).read()}")
        time.sleep(0.05)


def main():
    rounds, program, baseline = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    scale = float(sys.argv[4]) if len(sys.argv) > 4 else 1
    runtime = tempfile.mkdtemp(prefix="morvek-bench-gnome-")
    server, display, auth = mutter_headless(runtime, scale)
    try:
        gnome = dict(os.environ, XDG_RUNTIME_DIR=runtime, DISPLAY=display, XAUTHORITY=auth,
                     WAYLAND_DISPLAY="wayland-bench", XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME")
        runs = {"program": (program, gnome), "baseline": (baseline, gnome),
                "unprobed": (program, dict(gnome, QT_QPA_PLATFORM="xcb;wayland"))}
        # The X side is watched through mutter's Xwayland.
        os.environ.update(DISPLAY=display, XAUTHORITY=auth)
        from first_paint import TITLE, drain, wait_first_paint
        from startup_instructions import instructions_to_first_paint
        from startup import interval
        from xwin import send_close

        def one_start(path, env):
            drain()
            start = time.perf_counter()
            proc = subprocess.Popen([path], env=env, stderr=subprocess.DEVNULL)
            mapped, painted, window = wait_first_paint(TITLE)
            send_close(window)
            proc.wait(timeout=DEADLINE)
            return mapped - start, painted - start

        if scale != 1:
            native_against(rounds, scale, (program, gnome), (baseline, gnome), one_start, interval)
            return
        for run in runs.values():  # warm the file cache for all
            one_start(*run)
        times = {name: [] for name in runs}
        order = list(runs)
        for i in range(rounds):
            shift = i % len(order)
            for name in order[shift:] + order[:shift]:  # each takes each place in turn
                times[name].append(one_start(*runs[name]))
        print(f"start-up on mutter headless at scale 1, medians of {rounds} rounds, in turn:")
        for name in runs:
            print(f"  {name:9} mapped {statistics.median(t[0] for t in times[name]) * 1000:6.1f} ms, "
                  f"painted {statistics.median(t[1] for t in times[name]) * 1000:6.1f} ms")
        for other in ("baseline", "unprobed"):
            for key, what in ((0, "mapped"), (1, "painted")):
                a, b = [t[key] for t in times["program"]], [t[key] for t in times[other]]
                low, high = interval(a, b)
                print(f"  program / {other}, {what}: {statistics.median(a) / statistics.median(b):.3f} "
                      f"({low:.3f} to {high:.3f})")

        with tempfile.TemporaryDirectory() as folder:
            counts = {}
            for name, (path, env) in runs.items():
                os.environ.clear()
                os.environ.update(env)  # callgrind passes its own environment on
                counts[name] = instructions_to_first_paint(path, TITLE, folder)
        print("start-up to the first paint, in instructions (callgrind):")
        for name, count in counts.items():
            print(f"  {name:9} {count / 1e6:8.2f} million")
        for other in ("baseline", "unprobed"):
            print(f"  program / {other}: {counts['program'] / counts[other]:.4f}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(runtime, ignore_errors=True)


def first_frame(path, env):
    """From the start to the first buffer the program commits natively, read
    from its protocol trace as it is written."""
    start = time.perf_counter()
    proc = subprocess.Popen([path], env=dict(env, WAYLAND_DEBUG="client"), stderr=subprocess.PIPE, text=True)
    attached = set()
    for line in proc.stderr:
        if found := re.search(r"-> wl_surface[#@](\d+)\.(attach\(wl_buffer|commit\(\))", line):
            if found.group(2) != "commit()":
                attached.add(found.group(1))
            elif found.group(1) in attached:
                break
    else:
        sys.exit(f"{path} committed no buffer natively")
    framed = time.perf_counter() - start
    proc.terminate()
    proc.communicate(timeout=DEADLINE)
    return framed


def native_against(rounds, scale, program, baseline, one_start, interval):
    """The program's first frame natively against the baseline's first paint on XWayland, in turn."""
    starts = {"native": lambda: first_frame(*program), "xwayland": lambda: one_start(*baseline)[1]}
    for start in starts.values():  # warm the file cache for both
        start()
    times = {name: [] for name in starts}
    for i in range(rounds):
        for name in list(starts) if i % 2 == 0 else reversed(starts):
            times[name].append(starts[name]())
    native, xwayland = times["native"], times["xwayland"]
    low, high = interval(native, xwayland)
    print(f"start-up on mutter headless at scale {scale}, medians of {rounds} rounds, in turn:\n"
          f"  program natively, first frame {statistics.median(native) * 1000:6.1f} ms\n"
          f"  baseline on XWayland, painted {statistics.median(xwayland) * 1000:6.1f} ms\n"
          f"  program / baseline: {statistics.median(native) / statistics.median(xwayland):.3f} "
          f"({low:.3f} to {high:.3f})")


if __name__ == "__main__":
    main()
