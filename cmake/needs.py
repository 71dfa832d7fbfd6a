#!/usr/bin/python3
"""Runs a test only where what it needs is installed; otherwise the test is
skipped (status 77, the tests' SKIP_RETURN_CODE) with the reason, so that a
machine without, say, a screen reader reports a skip rather than a failure.
With MORVEK_REQUIRE_TOOLS=1, as the suite sets it, anything missing fails.
Usage: needs.py NEED... -- COMMAND ARGUMENTS...
A NEED is a program on PATH, an absolute path (a glob), python:MODULE, or
unless:VARIABLE: skipped where VARIABLE=1 asks, on purpose, even under
MORVEK_REQUIRE_TOOLS (the screen reader under emulation, which cannot keep up).
This is the one place a test is skipped: no test file skips itself."""
import glob
import importlib.util
import os
import shutil
import sys

SKIP = 77

args = sys.argv[1:]
if "--" not in args or args.index("--") == len(args) - 1:
    sys.exit(__doc__)
split = args.index("--")
needs, command = args[:split], args[split + 1:]


def present(need):
    if need.startswith("python:"):
        return importlib.util.find_spec(need[len("python:"):]) is not None
    if need.startswith("/"):
        return bool(glob.glob(need))
    return shutil.which(need) is not None


asked = [need[len("unless:"):] for need in needs if need.startswith("unless:")]
asked = [name for name in asked if os.environ.get(name) == "1"]
if asked:
    print(f"SKIP: {', '.join(asked)}=1 asks it")
    sys.exit(SKIP)
missing = [need for need in needs if not need.startswith("unless:") and not present(need)]
if missing:
    reason = "not installed: " + ", ".join(missing)
    if os.environ.get("MORVEK_REQUIRE_TOOLS") == "1":
        sys.exit(f"FAIL: {reason}")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)
os.execvp(command[0], command)
