#!/usr/bin/python3
"""Debian versions that the version rule must take as upstream 1.2.0, and ones it must refuse."""
import os
import subprocess
import unittest

RULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "upstream_matches.sh")
UPSTREAM = "1.2.0"
ACCEPTED = ["1.2.0", "1.2.0-1", "1:1.2.0-1", "1.2.0+b1", "1.2.0+nmu1", "1.2.0~bpo12+1", "1.2.0+deb12u1",
            "1.2.0-1~bpo12+1", "1.2.0-1+b2", "1.2.0-1+deb12u1"]
REFUSED = ["1.2.1", "1.20", "1.2", "1.2.0.1", "11.2.0", "1:1.2.1-1", "1.2.0a", ""]


class VersionRule(unittest.TestCase):
    def test_versions(self):
        for version, wanted in [(v, 0) for v in ACCEPTED] + [(v, 1) for v in REFUSED]:
            with self.subTest(version=version):
                self.assertEqual(subprocess.run([RULE, version, UPSTREAM]).returncode, wanted,
                                 f"{version!r} against {UPSTREAM} ({'taken' if wanted == 0 else 'refused'} wanted)")


if __name__ == "__main__":
    unittest.main(verbosity=2)
