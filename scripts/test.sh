#!/usr/bin/env bash
# Sets up a fresh Debian 12 or 13 machine, builds, and runs the whole test suite:
# once on a plain debug build, which also builds the benchmarks and checks the
# Debian package (built twice, linted, installed and started), and once under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
# Every tool is installed now: a test that finds one missing fails, not skips.
export MORVEK_REQUIRE_TOOLS=1
for preset in default asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" -j "$(nproc)"
done
