#!/usr/bin/env bash
# Two builds of the same tree in two folders must give the same packages, byte
# for byte. Usage: reproducible.sh FIRST-FOLDER SECOND-FOLDER
set -euo pipefail
cd "$1"; first=$(sha256sum -- *.deb)
cd "$2"; second=$(sha256sum -- *.deb)
echo "$first"
[[ -n "$first" && "$first" == "$second" ]] || { echo "FAIL: the second build differs:"; echo "$second"; exit 1; }
echo "PASS: both builds gave the same packages"
