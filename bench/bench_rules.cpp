// The rules alone against in-memory controls. The baseline draws ten faces
// and writes them into the labels: the least any Roll must do.
#include <benchmark/benchmark.h>

#include "memory_controls.h"
#include "number_text.h"

static void BM_Baseline_TenFacesWritten(benchmark::State& state) {
    PoolFixture f;
    dice::FaceGenerator generator;
    generator.Seed(1798000000u);
    for (auto _ : state) {
        for (auto& die : f.dice) die.caption = dice::DecimalText(generator.NextFace());
        benchmark::DoNotOptimize(f.dice);
    }
}
BENCHMARK(BM_Baseline_TenFacesWritten);

static void BM_RollTenDice(benchmark::State& state) {
    PoolFixture f;
    f.seconds = 1798000000;
    for (auto _ : state) {
        f.pool.Roll();
        benchmark::DoNotOptimize(f.success.caption);
    }
}
BENCHMARK(BM_RollTenDice);

static void BM_ReRollTens(benchmark::State& state) {
    PoolFixture f;
    f.seconds = 1798000000;
    f.pool.Roll();
    for (auto _ : state) {
        f.pool.ReRollTens();
        benchmark::DoNotOptimize(f.success.caption);
    }
}
BENCHMARK(BM_ReRollTens);

BENCHMARK_MAIN();
