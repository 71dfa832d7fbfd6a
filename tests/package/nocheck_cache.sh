#!/usr/bin/env bash
# Without its tests the package build looks for nothing but Qt Widgets and the
# compiler. Usage: nocheck_cache.sh FOLDER-OF-A-NOCHECK-BUILD
set -euo pipefail
cache=$(ls "$1"/morvek-dice/obj-*/CMakeCache.txt)
grep -q '^Qt6Widgets_DIR:' "$cache" || { echo "FAIL: $cache found no Qt Widgets"; exit 1; }
if found=$(grep -E '^(benchmark|GTest|Qt6Test|Python3_EXECUTABLE|MORVEK_CLANGXX)[_:]' "$cache"); then
    echo "FAIL: the nocheck build looked for test tools:"; echo "$found"; exit 1
fi
echo "PASS: the nocheck build found Qt Widgets and nothing for the tests"
