#include <gtest/gtest.h>

#include "support/TableMonkey.h"

namespace {

struct MonkeyCase {
    int players;
    gameMode mode;
};

class Monkey : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(Monkey, RandomTouchesKeepEveryCardAndOneResultPerHand) {
    int hands = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        MonkeyReport r = runTableMonkey(GetParam().players, GetParam().mode, seed, 6000);
        EXPECT_EQ(r.failure, "");
        hands += r.hands;
    }
    EXPECT_GT(hands, 0);  // the monkey reached result screens, so the checks covered whole hands
}

INSTANTIATE_TEST_SUITE_P(Tables, Monkey,
                         ::testing::Values(MonkeyCase{2, gameMode::Classic}, MonkeyCase{2, gameMode::NoKnock},
                                           MonkeyCase{3, gameMode::Classic}, MonkeyCase{3, gameMode::NoKnock}));

}  // namespace
