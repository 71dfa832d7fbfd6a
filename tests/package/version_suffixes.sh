#!/usr/bin/env bash
# Every Debian suffix a rebuild's version may carry, without compiling the
# program again for each: dpkg reads the entry that changelog_entry.sh adds
# as that version, and the program's edge test, which dh_auto_test runs in a
# rebuild with its tests, takes the changelog as agreeing with the program.
# Usage: version_suffixes.sh SOURCE-TREE EDGE-TEST-COMMAND...
# (the command's word CHANGELOG stands for the rebuild's changelog)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_tree=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
debian_version=$(dpkg-parsechangelog -l "$source_tree/debian/changelog" -S Version)
for suffix in +b1 +nmu1 "~bpo12+1" +deb12u1; do
    version=$debian_version$suffix
    changelog=$work/changelog$suffix
    cp "$source_tree/debian/changelog" "$changelog"
    "$here/changelog_entry.sh" "$changelog" "$version"
    read_back=$(dpkg-parsechangelog -l "$changelog" -S Version)
    [[ "$read_back" == "$version" ]] || { echo "FAIL: dpkg reads the $suffix entry as '$read_back'"; exit 1; }
    [[ "$suffix" != +b* || $(dpkg-parsechangelog -l "$changelog" -S Binary-Only) == yes ]] ||
        { echo "FAIL: the $suffix entry is not binary-only"; exit 1; }
    command=()
    for word in "$@"; do [[ "$word" == CHANGELOG ]] && command+=("$changelog") || command+=("$word"); done
    "${command[@]}" >"$work/edges.log" 2>&1 || { cat "$work/edges.log"; echo "FAIL: the edge test under $version"; exit 1; }
    echo "PASS: $version, read back by dpkg, agrees with the program's version"
done
