#!/usr/bin/python3
"""Runs a test only where what it needs is installed; otherwise the test is
skipped (status 77, the tests' SKIP_RETURN_CODE) with the reason, so that a
machine without, say, a screen reader reports a skip rather than a failure.
With MORVEK_REQUIRE_TOOLS=1, as the suite sets it, anything missing fails.
Usage: needs.py NEED... -- COMMAND ARGUMENTS...
A NEED is a program on PATH, an absolute path (a glob), or python:MODULE."""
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


missing = [need for need in needs if not present(need)]
if missing:
    reason = "not installed: " + ", ".join(missing)
    if os.environ.get("MORVEK_REQUIRE_TOOLS") == "1":
        sys.exit(f"FAIL: {reason}")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)
os.execvp(command[0], command)
