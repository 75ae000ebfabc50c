#include <random>

#include <gtest/gtest.h>

#include "platform/PrefsKillLoop.h"

namespace {

// Kills a flushing child at random moments, from the creation of the file to long runs of
// flushes; every time the store must open whole, holding a single flushed generation.
TEST(PrefsKillLoop, KillAtRandomMomentsLeavesOneWholeFlushedState) {
    std::mt19937 rng(std::random_device{}());
    const unsigned seed = rng();
    rng.seed(seed);
    std::uniform_int_distribution<unsigned> delayUs(0, 4000);
    int advancedRuns = 0;
    std::optional<tonktest::TempDir> dir;
    for (int run = 0; run < 300; ++run) {
        if (run % 30 == 0) dir.emplace();  // now and then start from no file at all
        auto r = tonktest::killDuringFlushes(dir->path(), delayUs(rng));
        ASSERT_EQ(r.error, "") << "run " << run << ", seed " << seed;
        if (r.after > r.before) ++advancedRuns;
    }
    // Kills must also have landed among flushes, not only before the first one.
    EXPECT_GT(advancedRuns, 0);
}

}  // namespace
