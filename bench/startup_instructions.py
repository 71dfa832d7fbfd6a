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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from first_paint import TITLE, drain, wait_first_paint  # noqa: E402


def instructions_to_first_paint(program, title, folder):
    drain()
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/out.%p", program],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_first_paint(title)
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
