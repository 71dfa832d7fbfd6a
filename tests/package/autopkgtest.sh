#!/usr/bin/env bash
# Runs the package's autopkgtests (debian/tests) with autopkgtest's null
# runner against the freshly built package: it installs the package and the
# tests' dependencies on this machine, so it needs root, as in CI; skipped
# (77) otherwise. The package is removed again afterwards. With test names,
# only those run.
# Usage: autopkgtest.sh FOLDER-WITH-THE-DSC FOLDER-WITH-THE-DEB [TEST...]
set -euo pipefail
dsc=$(ls "$1"/morvek-dice_*.dsc)
deb=$(ls "$2"/morvek-dice_*_*.deb)
shift 2

[[ $(id -u) -eq 0 ]] || { echo "not root: skipping autopkgtest"; exit 77; }
if dpkg-query -W -f='${Status}' morvek-dice 2>/dev/null | grep -q "install ok installed"; then
    echo "morvek-dice is already installed here; not touching it"
    exit 77
fi

out=$(mktemp -d)
trap 'dpkg -r morvek-dice >/dev/null 2>&1 || true; rm -rf "$out"' EXIT
rmdir "$out"
# Where the screen-reader tests are skipped (under emulation), the
# screen-reader autopkgtest is skipped too, and only it.
reader=PASS want_status=0 options=()
if [[ ${MORVEK_SKIP_SCREEN_READER:-} == 1 ]]; then
    reader=SKIP want_status=2 options=(--env=MORVEK_SKIP_SCREEN_READER=1)
fi
results=(command-line:PASS x11:PASS wayland:PASS "screen-reader:$reader")
if [[ $# -gt 0 ]]; then
    # 8 when all that ran was superficial, as the command-line test is.
    results=() want_status=0
    [[ $* == command-line ]] && want_status=8
    for test in "$@"; do results+=("$test:PASS"); options+=("--test-name=$test"); done
fi
# No network here: only what is installed already may satisfy the dependencies.
status=0
autopkgtest --no-built-binaries --output-dir "$out" "${options[@]}" "$dsc" "$deb" -- null || status=$?
cat "$out/summary" 2>/dev/null || true
# 0: all passed; 2: some were skipped.
[[ $status -eq $want_status ]] || { echo "FAIL: autopkgtest exited with $status, not $want_status"; exit 1; }
for result in "${results[@]}"; do
    grep -Eq "^${result%:*} +${result#*:}" "$out/summary" || { echo "FAIL: ${result%:*} did not end ${result#*:}"; exit 1; }
done
echo "PASS: autopkgtest"
