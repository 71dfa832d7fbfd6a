#!/usr/bin/python3
"""The metainfo under appstreamcli's pedantic validation, offline: valid, and
no remark but the ones this component keeps on purpose.
Usage: validate_metainfo.py METAINFO"""
import re
import subprocess
import sys
import unittest


class Metainfo(unittest.TestCase):
    path = None

    def test_valid_under_pedantic_checks(self):
        # The reverse-DNS id that the desktop entry, icon and metainfo are named after.
        kept = {"cid-contains-uppercase-letter"}
        version = subprocess.run(["appstreamcli", "--version"], capture_output=True, text=True, check=True).stdout
        if int(re.search(r"(\d+)\.\d+", version).group(1)) < 1:
            # AppStream 1.0's <developer> block, which releases before it do not know.
            kept.add("unknown-tag")
        done = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", self.path],
                              capture_output=True, text=True)
        print(done.stdout + done.stderr, end="")
        remarks = re.findall(r"^[EWIP]: [^:]+:[^:]+: (\S+)(.*)$", done.stdout, re.M)
        unwanted = [f"{tag}{rest}" for tag, rest in remarks
                    if tag not in kept or (tag == "unknown-tag" and rest.strip() != "developer")]
        self.assertEqual(unwanted, [], "remarks")
        self.assertEqual(done.returncode, 0, "appstreamcli's status")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    Metainfo.path = sys.argv.pop()
    unittest.main(verbosity=2)
