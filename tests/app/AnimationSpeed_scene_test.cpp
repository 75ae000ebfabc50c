// The animation speed runs the whole table on the engine's clock: the same hands, played at half or
// double speed, take twice or half the time.
#include <gtest/gtest.h>

#include "app/TableSimulator.h"

namespace {

SimulationResult play(int speedPercent) {
    SimulationConfig cfg;
    cfg.hands = 12;
    cfg.seed = 11;
    cfg.speedPercent = speedPercent;
    return runTableSimulation(cfg);
}

TEST(AnimationSpeed, HalvesAndDoublesTheTimeOfTheSameHands) {
    const SimulationResult normal = play(100), slow = play(50), fast = play(200);
    ASSERT_EQ(normal.hands, 12);
    // The speed changes when things happen, not what happens.
    for (const SimulationResult* r : {&slow, &fast}) {
        EXPECT_EQ(r->hands, normal.hands);
        EXPECT_EQ(r->knocks, normal.knocks);
        EXPECT_EQ(r->tonks, normal.tonks);
        EXPECT_EQ(r->seats[0].net, normal.seats[0].net);
        EXPECT_EQ(r->stuck, 0);
    }
    EXPECT_NEAR(slow.virtualSeconds() / normal.virtualSeconds(), 2.0, 0.1);
    EXPECT_NEAR(fast.virtualSeconds() / normal.virtualSeconds(), 0.5, 0.05);
}

}  // namespace
