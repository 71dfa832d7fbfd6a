#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the source tree, as
# `dpkg-buildpackage -us -uc -b` does from a fresh clone, in a folder of its own:
# with the tests, without them (nocheck), or the source package alone (source).
# Usage: build.sh SOURCE-TREE FOLDER [nocheck|source]
set -euo pipefail
source_tree=$1
folder=$2
profile=${3:-}

rm -rf "$folder"
mkdir -p "$folder/morvek-dice"
# What git tracks, plus new files not yet ignored: the tree a clone of this work would hold.
git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
    (cd "$source_tree" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$folder/morvek-dice"

cd "$folder/morvek-dice"
case "$profile" in
    nocheck) DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b -Pnocheck ;;
    source) dpkg-source --build . ;;
    *) dpkg-buildpackage -us -uc -b ;;
esac
