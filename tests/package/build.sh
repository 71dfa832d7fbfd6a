#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the source tree, as
# `dpkg-buildpackage -us -uc -b` does from a fresh clone, in a folder of its own:
# with the tests, without them (nocheck), or the source package alone (source).
# With a Debian version, a changelog entry for it comes first
# (changelog_entry.sh), and the built program must still say the upstream one.
# Usage: build.sh SOURCE-TREE FOLDER [nocheck|source|check] [DEBIAN-VERSION]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_tree=$1
folder=$2
profile=${3:-}
version=${4:-}

rm -rf "$folder"
mkdir -p "$folder/morvek-dice"
# What git tracks, plus new files not yet ignored: the tree a clone of this work would hold.
git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
    (cd "$source_tree" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$folder/morvek-dice"

cd "$folder/morvek-dice"
[[ -z "$version" ]] || "$here/changelog_entry.sh" debian/changelog "$version"
# The options as words with no empty one between them (dpkg 1.23 warns of
# one), whatever spaces the suite's " fuzz" or a caller's variable brought.
read -r -a options <<<"${DEB_BUILD_OPTIONS:-}"
[[ "$profile" != nocheck ]] || options=(nocheck "${options[@]}")
if [[ ${#options[@]} -gt 0 ]]; then export DEB_BUILD_OPTIONS="${options[*]}"; else unset DEB_BUILD_OPTIONS; fi
case "$profile" in
    nocheck) dpkg-buildpackage -us -uc -b -Pnocheck ;;
    source) dpkg-source --build . ;;
    *) dpkg-buildpackage -us -uc -b ;;
esac

# A rebuild under a Debian version keeps the program's own.
if [[ -n "$version" && "$profile" != source ]]; then
    deb=$(ls "$folder"/morvek-dice_"${version#*:}"_*.deb)
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT
    dpkg-deb --extract "$deb" "$tree"
    said=$("$tree/usr/games/morvek-dice" --version)
    upstream=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
    [[ "$said" == "morvek-dice $upstream" ]] || { echo "FAIL: the $version package says '$said'"; exit 1; }
    echo "PASS: the $version package, $said"
fi
