#!/usr/bin/env bash
# Sets up a fresh Debian 12 or 13 machine, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec build/release/ui/morvek-dice "$@"
