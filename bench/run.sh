#!/usr/bin/env bash
# Builds the bench preset (optimised, with the benchmarks) and runs every
# benchmark; each reports against a baseline measured in the same run. Needs
# the README's test dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=build/bench/bench

"$bin/bench_rules" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
"$bin/bench_window" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
"$bin/roll_growth"
# At 1x, then at 2x, where all three show the finer pictures of a dense screen.
for scale in 1 2; do
    echo "start-up at QT_SCALE_FACTOR=$scale"
    QT_SCALE_FACTOR=$scale /usr/bin/python3 tests/e2e/displays.py x11 -- /usr/bin/python3 bench/startup.py \
        "$bin/empty_window" "$bin/content_window" build/bench/ui/morvek-dice "${STARTUP_ROUNDS:-21}"
done
