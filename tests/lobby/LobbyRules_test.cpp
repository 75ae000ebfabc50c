// Pure rules of the lobby: the quick-play stake, the private slider's bounds, the side-shrink scale,
// the countdown text and the calendar arithmetic behind the daily bookkeeping.
#include <array>

#include <gtest/gtest.h>

#include "bonus/LocalClock.h"
#include "bonus/TimerController.h"
#include "lobby/DashboardUI.h"
#include "lobby/PrivateTableUI.h"
#include "lobby/ProfileUI.h"
#include "lobby/fishEyeView.h"

namespace {
constexpr std::array<int64_t, 19> kBoots{500,   1000,  2000,  3000,   5000,   7000,   10000,  15000,  20000, 25000,
                                         30000, 40000, 50000, 75000, 100000, 150000, 200000, 300000, 500000};

int64_t quickPlayStake(int64_t balance) {
    return kBoots[static_cast<size_t>(DashboardUI::AutoassignIndex(balance, kBoots.data(), kBoots.size()))];
}
}  // namespace

TEST(QuickPlayStake, PicksTheHighestStakeTheBalanceCoversByTheMultiplier) {
    struct Case { int64_t balance, stake; };
    const Case cases[] = {
        {0, 500},          {501, 500},           {600, 500},           {20000, 1000},      {39999, 1000},
        {40000, 2000},     {50000, 2000},        {50001, 3000},        {100000, 5000},     {1000000, 50000},
        {1000001, 100000}, {4999999, 300000},    {5000000, 500000},    {900000000, 500000},
    };
    for (const Case& c : cases) EXPECT_EQ(quickPlayStake(c.balance), c.stake) << "balance " << c.balance;
}

TEST(PrivateSlider, MaximumIsTheLastStakeTheBalanceCovers) {
    struct Case { int64_t balance; int32_t maxIndex; };
    const Case cases[] = {{501, 0}, {999, 0}, {1000, 1}, {1001, 1}, {75000, 13}, {499999, 17}, {500000, 18}, {9000000000, 18}};
    for (const Case& c : cases)
        EXPECT_EQ(PrivateTableUI::SliderMax(c.balance, kBoots.data(), kBoots.size()), c.maxIndex) << c.balance;
}

TEST(PrivateSlider, StartsAtTheLastBootClampedIntoItsBounds) {
    struct Case { int64_t lastBoot; int32_t maxIndex; int32_t start; };
    const Case cases[] = {
        {0, 18, 0},        // a fresh run opens at the smallest stake
        {3000, 18, 3},     // the boot of the last table
        {2500, 18, 3},     // a table-list boot between two stakes: the next stake up
        {100000, 13, 13},  // a stake above the balance gives the maximum
        {600000, 18, 0},   // no stake at or above it: the clamp takes it to the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrivateTableUI::SliderStart(c.lastBoot, c.maxIndex, kBoots.data(), kBoots.size()), c.start)
            << c.lastBoot;
}

TEST(SideShrink, BlendsFromFullSizeAtTheCentreToDownScaleAtTheLimit) {
    fishEyeView v;
    struct Case { float x, scale; };
    const Case cases[] = {{0, 1.0f}, {35, 0.8f}, {-35, 0.8f}, {70, 0.6f}, {-70, 0.6f}, {500, 0.6f}};
    for (const Case& c : cases) EXPECT_NEAR(v.scaleAt(c.x), c.scale, 1e-5f) << c.x;
    v.widthLimit = 0;  // a zero limit must not divide by zero
    EXPECT_NEAR(v.scaleAt(10), v.downScale, 1e-5f);
}

TEST(CollectCountdown, ShowsMinutesAndSeconds) {
    EXPECT_EQ(TimerController::FormatCountdown(120), "02:00");
    EXPECT_EQ(TimerController::FormatCountdown(60), "01:00");
    EXPECT_EQ(TimerController::FormatCountdown(59), "00:59");
    EXPECT_EQ(TimerController::FormatCountdown(0), "00:00");
    EXPECT_EQ(TimerController::FormatCountdown(-3), "00:00");
}

TEST(LocalClock, TextFormReadsBackAndBadTextIsRejected) {
    const LocalDateTime t{2026, 2, 3, 4, 5, 6};
    EXPECT_EQ(LocalClock::format(t), "02/03/2026 04:05:06");
    EXPECT_EQ(LocalClock::parse(LocalClock::format(t)), t);
    EXPECT_EQ(LocalClock::parse(" 2/3/2026 4:05 "), (LocalDateTime{2026, 2, 3, 4, 5, 0}));
    EXPECT_EQ(LocalClock::parse("12/31/2025"), (LocalDateTime{2025, 12, 31, 0, 0, 0}));
    for (const char* bad : {"", "yesterday", "13/01/2026", "02/30/2026", "02/29/2027 00:00:00", "01/01/2026 25:00:00",
                            "01/01/2026 10:00:00 extra"})
        EXPECT_FALSE(LocalClock::parse(bad).has_value()) << bad;
    EXPECT_TRUE(LocalClock::parse("02/29/2028 00:00:00").has_value());
}

TEST(LocalClock, DaysCountMidnightsNotHours) {
    struct Case { LocalDateTime from, to; int64_t days; };
    const Case cases[] = {
        {{2026, 12, 23, 23, 59, 0}, {2026, 12, 24, 0, 1, 0}, 1},
        {{2026, 12, 23, 0, 0, 0}, {2026, 12, 23, 23, 59, 59}, 0},
        {{2026, 12, 31, 12, 0, 0}, {2027, 1, 1, 12, 0, 0}, 1},
        {{2028, 2, 28, 12, 0, 0}, {2028, 3, 1, 12, 0, 0}, 2},
        {{2026, 12, 24, 0, 0, 0}, {2026, 12, 23, 0, 0, 0}, -1},
        {{1, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 739616},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalClock::daysBetween(c.from, c.to), c.days);
    EXPECT_EQ(TimerController::FetchCustomDate(5, 3, 2026), (LocalDateTime{2026, 3, 5, 0, 0, 0}));
}

TEST(ProfileName, NameKeepsOnlyLettersDigitsSpacesAndHyphens) {
    EXPECT_EQ(ProfileUI::FilterName("Jo_hn!"), "John");
    EXPECT_EQ(ProfileUI::FilterName("Mary-Ann 2"), "Mary-Ann 2");
    EXPECT_EQ(ProfileUI::FilterName("Zo\xc3\xab"), "Zo");
    EXPECT_EQ(ProfileUI::FilterName(""), "");
}
