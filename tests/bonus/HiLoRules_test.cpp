// Hi-Lo's arithmetic: the ace judged as shown, the guess, the saturating win and the typed stake.
#include <limits>

#include <gtest/gtest.h>

#include "bonus/HiLoRules.h"

using namespace hilo_rules;

TEST(HiLoRules, GuessIsJudgedByTheValuesTheCardsWereShownWith) {
    struct Case { const char* name; bool low; int32_t beat, next; bool right; };
    const Case cases[] = {
        {"high on 5, 9 comes", false, 5, 9, true},
        {"high on 5, 2 comes", false, 5, 2, false},
        {"low on 5, 2 comes", true, 5, 2, true},
        {"low on 5, 9 comes", true, 5, 9, false},
        {"high on a shown ace, king comes", false, shownValue(1), 13, false},
        {"low on a shown ace, two comes", true, shownValue(1), 2, true},
        {"high on a king, ace comes", false, 13, shownValue(1), true},
        {"low on a king, ace comes", true, 13, shownValue(1), false},
        {"high on 2, 3 comes", false, 2, 3, true},
    };
    for (const Case& c : cases) EXPECT_EQ(guessIsRight(c.low, c.beat, c.next), c.right) << c.name;
    EXPECT_EQ(shownValue(1), 14);
    EXPECT_EQ(shownValue(13), 13);
}

TEST(HiLoRules, WinIsStakeTimesXHeldAtTheLargestAmount) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case { int64_t stake; int32_t x; int64_t win; };
    const Case cases[] = {{1000, 3, 3000}, {1, 6, 6}, {50000, 6, 300000}, {kMax / 3, 3, kMax / 3 * 3},
                          {kMax / 3 + 1, 3, kMax}, {kMax, 6, kMax}, {0, 4, 0}, {-5, 4, 0}};
    for (const Case& c : cases) EXPECT_EQ(winAmount(c.stake, c.x), c.win) << c.stake << " x " << c.x;
}

TEST(HiLoRules, HeadingShowsTheMultiplierOnceOneIsDrawn) {
    struct Case { int32_t x; std::string heading; };
    const Case cases[] = {{0, kStakePrompt}, {-1, kStakePrompt}, {1, "1X Chips"}, {3, "3X Chips"}, {6, "6X Chips"}};
    for (const Case& c : cases) EXPECT_EQ(multiplierHeading(c.x), c.heading) << c.x;
}

TEST(HiLoRules, EveryPictureCanBeDrawn) {
    EXPECT_EQ(lastDrawIndex(52), 51);
    EXPECT_EQ(lastDrawIndex(1), 0);
    EXPECT_EQ(lastDrawIndex(0), 0);
    EXPECT_EQ(guessesLeft(3, 1), 2);
    EXPECT_EQ(guessesLeft(3, 5), 0);
}

TEST(HiLoRules, StakeTextKeepsDigitsDropsLeadingZerosAndIsBounded) {
    struct Case { const char* typed; const char* text; const char* message; int64_t value; };
    const Case cases[] = {
        {"1000", "1000", "", 1000},
        {"", "", "", 0},
        {"0", "", "", 0},
        {"000250", "250", "", 250},
        {"1,000", "1000", kDigitsOnly, 1000},
        {"-500", "500", kDigitsOnly, 500},
        {" 12 chips", "12", kDigitsOnly, 12},
        {"1e9", "19", kDigitsOnly, 19},
        {"abc", "", kDigitsOnly, 0},
        {"123456789012345", "123456789012345", "", 123456789012345},
        {"99999999999999999999999", "999999999999999", kTooLong, 999999999999999},
        {"\xef\xbc\x91" "2", "2", kDigitsOnly, 2},  // a full-width digit is not a digit here
    };
    for (const Case& c : cases) {
        const CleanStake s = cleanStakeText(c.typed);
        EXPECT_EQ(s.text, c.text) << '"' << c.typed << '"';
        EXPECT_EQ(s.message, c.message) << '"' << c.typed << '"';
        EXPECT_EQ(stakeValue(s.text), c.value) << '"' << c.typed << '"';
    }
    EXPECT_EQ(stakeValue("99999999999999999999"), std::numeric_limits<int64_t>::max());
}
