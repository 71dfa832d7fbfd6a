#!/usr/bin/env bash
# Builds the bench preset (optimised, with the benchmarks) and runs every
# benchmark; each reports against a baseline measured in the same run. The
# start-up bench also runs the last release's program, built here from git
# (BENCH_RELEASE names another revision). Needs the README's test dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=build/bench/bench

# Builds the program of a revision from git, once, into build/bench-release;
# echoes its path, or nothing where this clone has no such revision.
built_program() {
    local dir=build/bench-release/$1
    if [[ ! -x $dir/build/ui/morvek-dice ]] && git rev-parse --verify -q "$1^{commit}" >/dev/null; then
        rm -rf "$dir" && mkdir -p "$dir"
        git archive "$1" | tar -x -C "$dir"
        cmake -S "$dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DMORVEK_BENCHMARKS=OFF >/dev/null
        cmake --build "$dir/build" -j "$(nproc)" --target morvek-dice >/dev/null
    fi
    [[ -x $dir/build/ui/morvek-dice ]] && echo "$dir/build/ui/morvek-dice" || true
}

# The revision 1.2.0 was released from.
release=${BENCH_RELEASE:-c033fea}
release_program=$(built_program "$release")
[[ -n $release_program ]] || echo "no revision $release in this clone: start-up is not compared with the release"

"$bin/bench_rules" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
"$bin/bench_window" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
"$bin/roll_growth"
# At 1x, then at 2x, where all show the finer pictures of a dense screen.
for scale in 1 2; do
    echo "start-up at QT_SCALE_FACTOR=$scale"
    QT_SCALE_FACTOR=$scale /usr/bin/python3 tests/e2e/displays.py x11 -- /usr/bin/python3 bench/startup.py \
        "${STARTUP_ROUNDS:-25}" "$bin/empty_window" "$bin/content_window" build/bench/ui/morvek-dice $release_program
    # The same start counted in instructions, which the machine's load does not change.
    QT_SCALE_FACTOR=$scale /usr/bin/python3 tests/e2e/displays.py x11 -- /usr/bin/python3 bench/startup_instructions.py \
        "$bin/empty_window" "$bin/content_window" build/bench/ui/morvek-dice $release_program
done
# On GNOME's compositor at scale 1: the start with the monitors' scale learnt,
# against the program before it learnt it (BENCH_BEFORE_PROBE names another
# revision) and against itself not asking; then natively at 1.25.
before=${BENCH_BEFORE_PROBE:-f5c8490}
if command -v mutter >/dev/null && before_program=$(built_program "$before") && [[ -n $before_program ]]; then
    for scale in 1 1.25; do
        dbus-run-session -- /usr/bin/python3 bench/gnome_startup.py "${STARTUP_ROUNDS:-25}" \
            build/bench/ui/morvek-dice "$before_program" $scale
    done
fi
