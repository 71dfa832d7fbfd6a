#!/usr/bin/python3
"""Debian versions that the version rule must take as upstream 1.2.0, and ones it must refuse."""
import os
import subprocess
import sys

RULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "upstream_matches.sh")
UPSTREAM = "1.2.0"
ACCEPTED = ["1.2.0", "1.2.0-1", "1:1.2.0-1", "1.2.0+b1", "1.2.0+nmu1", "1.2.0~bpo12+1", "1.2.0+deb12u1",
            "1.2.0-1~bpo12+1", "1.2.0-1+b2", "1.2.0-1+deb12u1"]
REFUSED = ["1.2.1", "1.20", "1.2", "1.2.0.1", "11.2.0", "1:1.2.1-1", "1.2.0a", ""]

failures = 0
for version, wanted in [(v, 0) for v in ACCEPTED] + [(v, 1) for v in REFUSED]:
    status = subprocess.run([RULE, version, UPSTREAM]).returncode
    if status != wanted:
        failures += 1
        print(f"FAIL: '{version}' against {UPSTREAM}: status {status}, wanted {wanted}")
sys.exit(1 if failures else 0)
