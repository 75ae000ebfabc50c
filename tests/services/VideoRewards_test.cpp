// Provider choice, reward kind and the two payment draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Random.h"
#include "engine/Settings.h"
#include "services/LocalVideoProvider.h"
#include "services/VideoRewards.h"

using videoreward::Reward;
using videoreward::Source;

namespace {

TEST(VideoRewards, TheNetworkFirstThenTheMediationService) {
    struct Case { bool network, mediation; Source expect; };
    const Case cases[] = {
        {true, true, Source::Network},
        {true, false, Source::Network},
        {false, true, Source::Mediation},
        {false, false, Source::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(videoreward::chooseSource(c.network, c.mediation), c.expect) << c.network << c.mediation;
}

TEST(VideoRewards, AnOpenFreeSpinScreenTakesTheRewardAsASpin) {
    EXPECT_EQ(videoreward::rewardFor(true), Reward::FreeSpin);
    EXPECT_EQ(videoreward::rewardFor(false), Reward::Chips);
}

TEST(VideoRewards, NetworkChipsSpanOneHundredToTwoThousandNineHundredNinetyNine) {
    engine::Random::seed(81);
    int lo = 1 << 30, hi = -1;
    for (int i = 0; i < 40000; ++i) {
        int v = videoreward::drawNetworkChips();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 2999);
}

TEST(VideoRewards, MediationChipsAreOnlyTheListedAmountsAndReachEachOfThem) {
    const std::array<int64_t, 10> amounts{100, 200, 250, 500, 750, 1000, 1500, 2000, 2500, 3000};
    engine::Random::seed(82);
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(videoreward::drawMediationChips(amounts));
    EXPECT_EQ(seen, std::set<int64_t>(amounts.begin(), amounts.end()));
}

TEST(LocalVideoConfig, ReadsItsSettingsAndKeepsDefaultsForBadValues) {
    const LocalVideoConfig defaults;
    struct Case {
        std::map<std::string, std::string> values;
        double fill, loadMin, loadMax, clip;
    };
    const Case cases[] = {
        {{}, 1.0, 0.5, 2.0, 15},
        {{{"ads.a.fill", "0"}}, 0.0, 0.5, 2.0, 15},
        {{{"ads.a.fill", "0.25"}, {"ads.a.loadMin", "1"}, {"ads.a.loadMax", "3"}, {"ads.videoSeconds", "5"}}, 0.25, 1, 3, 5},
        {{{"ads.a.fill", "1.5"}, {"ads.a.loadMin", "-1"}, {"ads.videoSeconds", "0"}}, 1.0, 0.5, 2.0, 15},
        {{{"ads.a.fill", "half"}, {"ads.a.loadMax", "2x"}, {"ads.videoSeconds", ""}}, 1.0, 0.5, 2.0, 15},
        {{{"ads.a.loadMin", "4"}}, 1.0, 4, 4, 15},   // a longest below the shortest is raised to it
        {{{"ads.b.fill", "0"}}, 1.0, 0.5, 2.0, 15},  // another provider's key
    };
    for (const Case& c : cases) {
        LocalVideoConfig got = LocalVideoConfig::fromSettings(engine::Settings(c.values), "a", defaults);
        EXPECT_DOUBLE_EQ(got.fillRate, c.fill);
        EXPECT_DOUBLE_EQ(got.loadMinSeconds, c.loadMin);
        EXPECT_DOUBLE_EQ(got.loadMaxSeconds, c.loadMax);
        EXPECT_DOUBLE_EQ(got.clipSeconds, c.clip);
    }
}

}  // namespace
