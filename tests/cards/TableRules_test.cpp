// The table's rules, checked as plain functions: no scene, no engine.
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CardsTestUtil.h"
#include "cards/TableRules.h"

namespace {
using cardtest::hand;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(TableRules, AutomaticWinIsUnderFourteenOrExactlyFortyNineOrFifty) {
    const std::vector<std::pair<int32_t, bool>> cases{{0, true},   {13, true},  {14, false}, {30, false},
                                                      {48, false}, {49, true},  {50, true},  {51, false}};
    for (auto [deadwood, wins] : cases) EXPECT_EQ(rules::isAutomaticWin(deadwood), wins) << deadwood;
}

TEST(TableRules, MeldsAndSpreadableMelds) {
    struct Case {
        const char* cards;
        bool meld, spreadable;
    };
    const Case cases[] = {
        {"L5 L6", true, false},        {"L5 L6 L7", true, true},       {"L7 L5 L6", true, true},
        {"K9 C9 F9", true, true},      {"K9 C9", true, false},         {"L5 L7 L8", false, false},
        {"L5 L6 K7", false, false},    {"L12 L13 L1", false, false},   {"L1 L2 L3 L4", true, true},
        {"L5", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::isMeld(hand(c.cards)), c.meld) << c.cards;
        EXPECT_EQ(rules::isSpreadableMeld(hand(c.cards)), c.spreadable) << c.cards;
    }
}

TEST(TableRules, SpreadableMeldDoesNotReorderTheSelection) {
    CardList selection = hand("L7 L5 L6");
    ASSERT_TRUE(rules::isSpreadableMeld(selection));
    EXPECT_EQ(cardtest::str(selection), "L7 L5 L6");
}

TEST(TableRules, RankingPutsTheLowestDeadwoodFirstOrTheHighestForAnAutomaticWin) {
    struct Case {
        std::vector<int> deadwood;
        bool highestFirst;
        std::vector<int> ranked;
    };
    const Case cases[] = {
        {{12, 5, 30}, false, {5, 12, 30}}, {{12, 5, 30}, true, {30, 12, 5}}, {{9, 3}, false, {3, 9}},
        {{3, 9}, true, {9, 3}},            {{7, 7, 2}, false, {2, 7, 7}},    {{4}, false, {4}},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<int32_t>> entries(c.deadwood.begin(), c.deadwood.end());
        rules::rankByDeadwood(entries, [](const std::optional<int32_t>& e) { return e; }, c.highestFirst);
        std::vector<int> got;
        for (auto& e : entries) got.push_back(*e);
        EXPECT_EQ(got, c.ranked);
    }
    // An entry without a deadwood (a seat that is gone) stays in place.
    std::vector<std::optional<int32_t>> gap{std::nullopt, 3};
    rules::rankByDeadwood(gap, [](const std::optional<int32_t>& e) { return e; }, false);
    EXPECT_FALSE(gap[0].has_value());
}

TEST(TableRules, PayoutsAndTheKnockPenalty) {
    EXPECT_EQ(rules::winnerPayout(1000, true), 2000);
    EXPECT_EQ(rules::winnerPayout(1000, false), 3000);
    EXPECT_EQ(rules::winnerPayout(kMax / 2, false), kMax);  // held at the limit
    EXPECT_EQ(rules::balanceAfterKnockPenalty(5000, 1000), 4000);
    EXPECT_EQ(rules::balanceAfterKnockPenalty(600, 1000), 0);  // never below zero
    EXPECT_EQ(rules::knockLossShown(1000), -2000);
    EXPECT_EQ(rules::knockLossShown(kMax), std::numeric_limits<int64_t>::min());
}

// Answers the draws in order and records which ranges were asked for.
struct ScriptedRoll {
    std::deque<int> answers;
    std::vector<std::pair<int, int>> asked;
    int operator()(int lo, int hi) {
        asked.emplace_back(lo, hi);
        int v = answers.front();
        answers.pop_front();
        return v;
    }
};

TEST(TableRules, RobotTurnEnd) {
    using End = rules::RobotTurnEnd;
    struct Case {
        int32_t deadwood;
        int deck;
        int32_t knockCounter;
        bool noKnock;
        std::deque<int> rolls;
        End end;
        size_t draws;  // how many draws the decision took
    };
    const Case cases[] = {
        {0, 20, 0, true, {}, End::Tonk, 0},                    // no deadwood: tonk, no draw
        {5, 2, 0, true, {4}, End::Knock, 1},                   // deck below the draw: knock
        {5, 2, 0, false, {4, 6, 9, 2}, End::Pass, 4},          // classic never knocks by itself
        {8, 20, 0, true, {4, 7}, End::Pass, 2},                // deadwood at or above the draw: pass
        {5, 20, 0, true, {4, 9, 9}, End::Pass, 3},             // deck still large: pass
        {5, 7, 0, true, {4, 9, 9, 5}, End::Pass, 4},           // the coin says pass
        {5, 7, 1, true, {4, 9, 9, 2}, End::Pass, 4},           // a counted knock is waiting
        {5, 7, 0, true, {4, 9, 9, 2}, End::KnockCounted, 4},   // otherwise a knock of choice
    };
    for (const Case& c : cases) {
        ScriptedRoll roll{c.rolls, {}};
        EXPECT_EQ(rules::robotTurnEnd(c.deadwood, c.deck, c.knockCounter, c.noKnock, roll), c.end)
            << c.deadwood << " " << c.deck;
        EXPECT_EQ(roll.asked.size(), c.draws);
    }
    ScriptedRoll order{{4, 9, 9, 2}, {}};
    rules::robotTurnEnd(5, 7, 0, true, order);
    EXPECT_EQ(order.asked, (std::vector<std::pair<int, int>>{{3, 5}, {6, 10}, {6, 10}, {0, 10}}));
}

TEST(TableRules, WhenThePlayerMayAct) {
    struct Case {
        rules::TurnState s;
        bool touch, drag, draw;
    };
    const Case cases[] = {
        {{false, true, false, false, true}, true, false, true},    // own turn, not drawn yet
        {{false, true, true, false, true}, true, true, false},     // drawn: may drag, not draw again
        {{true, true, false, false, true}, false, false, false},   // still dealing
        {{false, false, false, false, true}, false, false, false}, // another seat's turn
        {{false, true, true, true, true}, false, false, false},    // the hand is over
        {{false, true, false, false, false}, true, false, false},  // no open card to take
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::mayTouchHand(c.s), c.touch);
        EXPECT_EQ(rules::mayDragCard(c.s), c.drag);
        EXPECT_EQ(rules::mayDraw(c.s), c.draw);
    }
}

}  // namespace
