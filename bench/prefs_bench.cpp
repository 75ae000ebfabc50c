#include <random>

#include <benchmark/benchmark.h>

#include "platform/PrefsKillLoop.h"
#include "platform/sqlite/SqlitePrefs.h"

namespace {

// One save of a typical state: 40 keys changed, committed in one durable transaction.
void BM_PrefsFlush40Keys(benchmark::State& state) {
    tonktest::TempDir dir;
    auto prefs = platform::SqlitePrefs::inDataDir(dir.path());
    int gen = 0;
    for (auto _ : state) {
        ++gen;
        for (int k = 0; k < 40; ++k) {
            if (k % 4 == 0) prefs.setString(fmt::format("text{}", k), fmt::format("{{\"chips\":{},\"level\":{}}}", gen, k));
            else prefs.setInt(fmt::format("int{}", k), gen + k);
        }
        if (!prefs.flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_PrefsFlush40Keys)->Unit(benchmark::kMicrosecond);

// The crash-safety loop at full size: 10,000 kills of a flushing child, each checked.
void BM_PrefsKillLoop(benchmark::State& state) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<unsigned> delayUs(0, 4000);
    std::optional<tonktest::TempDir> dir;
    int run = 0;
    for (auto _ : state) {
        if (run++ % 100 == 0) dir.emplace();
        auto r = tonktest::killDuringFlushes(dir->path(), delayUs(rng));
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_PrefsKillLoop)->Iterations(10000)->Unit(benchmark::kMillisecond);

}  // namespace
