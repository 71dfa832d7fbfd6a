#!/usr/bin/env bash
# Configures and builds a clean copy of the tree the way a user types it,
# without the presets: cmake -S . -B build -G GENERATOR -DCMAKE_BUILD_TYPE=Release
# plus the given options, then builds TARGET (all when none is given).
# Usage: plain_build.sh SOURCE-TREE FOLDER GENERATOR TARGET [CMAKE-OPTION...]
set -euo pipefail
source_tree=$1 folder=$2 generator=$3 target=$4
shift 4

rm -rf "$folder"
mkdir -p "$folder/src"
git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
    (cd "$source_tree" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$folder/src"
cd "$folder/src"
cmake -S . -B build -G "$generator" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build --target "$target" -j "$(nproc)"
build/ui/morvek-dice --version
