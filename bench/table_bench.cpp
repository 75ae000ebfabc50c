// Table throughput: whole hands on the jumping virtual clock, and a long monkey run.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "support/TableMonkey.h"
#include "app/TableSimulator.h"

namespace {

void BM_SimulateHands(benchmark::State& state) {
    SimulationConfig cfg;
    cfg.players = static_cast<int>(state.range(0));
    cfg.mode = state.range(1) ? gameMode::NoKnock : gameMode::Classic;
    cfg.hands = static_cast<int>(state.range(2));
    cfg.seed = 42;
    int64_t hands = 0;
    double virtualSeconds = 0;
    for (auto _ : state) {
        SimulationResult r = runTableSimulation(cfg);
        if (r.stuck) state.SkipWithError("a simulated hand got stuck");
        hands += r.hands;
        virtualSeconds += r.virtualSeconds();
    }
    state.counters["hands_per_s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
    state.counters["virtual_s_per_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateHands)
    ->ArgNames({"players", "noknock", "hands"})
    ->Args({2, 0, 10000})
    ->Args({3, 0, 10000})
    ->Args({2, 1, 10000})
    ->Args({3, 1, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The monkey over many more seeds than the tests run; a broken invariant fails the benchmark.
void BM_TableMonkey(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    long frames = 0;
    for (auto _ : state) {
        for (uint64_t seed = 100; seed < 140; ++seed) {
            MonkeyReport r = runTableMonkey(players, seed % 2 ? gameMode::NoKnock : gameMode::Classic, seed, 20000);
            frames += r.frames;
            if (!r.failure.empty()) state.SkipWithError(r.failure.c_str());
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableMonkey)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
