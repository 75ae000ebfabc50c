// The once-per-completion rule for whatever order a provider's events arrive in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/RewardedShow.h"

namespace {

// One step of a script: 'b' begin, 'c' complete, 'x' close, 'd' screen destroyed; then the show.
struct Step {
    char op;
    uint64_t serial;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int pays;                  // completions that paid
    std::string closes;        // outcome of each close: E early, A after completion, S stray
    int unpaidDestroys;        // destroys that report "nothing was paid"
};

const char kOutcome[] = {'E', 'A', 'S'};

class RewardedShowScripts : public testing::TestWithParam<Case> {};

TEST_P(RewardedShowScripts, PayAndClose) {
    RewardedShow show;
    int pays = 0, unpaid = 0;
    std::string closes;
    for (const Step& s : GetParam().steps) {
        switch (s.op) {
            case 'b': show.begin(s.serial); break;
            case 'c': pays += show.complete(s.serial); break;
            case 'x': closes += kOutcome[static_cast<int>(show.close(s.serial))]; break;
            case 'd': unpaid += show.screenDestroyed(s.serial); break;
        }
    }
    EXPECT_EQ(pays, GetParam().pays);
    EXPECT_EQ(closes, GetParam().closes);
    EXPECT_EQ(unpaid, GetParam().unpaidDestroys);
    EXPECT_FALSE(show.showing());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RewardedShowScripts,
    testing::Values(
        Case{"watched then closed", {{'b', 1}, {'c', 1}, {'x', 1}}, 1, "A", 0},
        Case{"closed early", {{'b', 1}, {'x', 1}}, 0, "E", 0},
        Case{"completion twice", {{'b', 1}, {'c', 1}, {'c', 1}, {'x', 1}}, 1, "A", 0},
        Case{"close twice", {{'b', 1}, {'x', 1}, {'x', 1}}, 0, "ES", 0},
        Case{"completion after close", {{'b', 1}, {'x', 1}, {'c', 1}}, 0, "E", 0},
        Case{"completion with nothing shown", {{'c', 1}, {'x', 1}}, 0, "S", 0},
        Case{"completion of an older show", {{'b', 1}, {'x', 1}, {'b', 2}, {'c', 1}, {'c', 2}, {'x', 2}}, 1, "EA", 0},
        Case{"screen destroyed before the end", {{'b', 1}, {'d', 1}, {'c', 1}, {'x', 1}}, 0, "S", 1},
        Case{"screen destroyed after the end", {{'b', 1}, {'c', 1}, {'d', 1}, {'x', 1}}, 1, "S", 0},
        Case{"two videos in a row", {{'b', 1}, {'c', 1}, {'x', 1}, {'b', 2}, {'c', 2}, {'x', 2}}, 2, "AA", 0},
        Case{"serial zero is never a show", {{'b', 0}, {'c', 0}, {'x', 0}}, 0, "S", 0}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(RewardedShow, CompletedReadsTrueFromTheEndUntilTheClose) {
    RewardedShow show;
    show.begin(7);
    EXPECT_TRUE(show.showing());
    EXPECT_FALSE(show.completed());
    ASSERT_TRUE(show.complete(7));
    EXPECT_TRUE(show.completed());
    EXPECT_EQ(show.close(7), RewardedShow::Close::AfterCompletion);
    EXPECT_FALSE(show.completed());
}

}  // namespace
