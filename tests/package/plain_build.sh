#!/usr/bin/env bash
# Configures and builds a clean copy of the tree the way a user types it,
# without the presets or a build type: cmake -S . -B build -G GENERATOR plus
# the given options, then builds TARGET and installs it into a folder. Such a
# build is optimised, and the program carries no run path, built or installed.
# Usage: plain_build.sh SOURCE-TREE FOLDER GENERATOR TARGET [CMAKE-OPTION...]
set -euo pipefail
source_tree=$1 folder=$2 generator=$3 target=$4
shift 4

rm -rf "$folder"
mkdir -p "$folder/src"
git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
    (cd "$source_tree" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$folder/src"
cd "$folder/src"
cmake -S . -B build -G "$generator" "$@"
cmake --build build --target "$target" -j "$(nproc)"
build/ui/morvek-dice --version
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' build/CMakeCache.txt || { echo "FAIL: the build type is not Release"; exit 1; }
cmake --install build --prefix "$folder/installed" >/dev/null
for program in build/ui/morvek-dice "$folder/installed/bin/morvek-dice"; do
    if paths=$(readelf --dynamic "$program" | grep -E '\((RPATH|RUNPATH)\)'); then
        echo "FAIL: $program has a run path: $paths"; exit 1
    fi
done
echo "PASS: an optimised build, with no run path in the built or the installed program"
