// The statistics screen's figures from the hand history.
#include <gtest/gtest.h>

#include "lobby/HistoryStats.h"

namespace {

engine::HandRecord hand(const std::string& table, const std::string& ending, std::vector<int> winners, int64_t balance,
                        bool finished = true) {
    engine::HandRecord h;
    h.table = table;
    h.ending = ending;
    h.winners = std::move(winners);
    h.balanceAfter = balance;
    h.finished = finished;
    return h;
}

}  // namespace

TEST(HistoryStats, WinsAreCountedByTableAndEndingForThePlayerOnly) {
    const auto s = history_stats::summarize({
        hand("classic 2 seats", "tonk", {0}, 11000),
        hand("classic 2 seats", "knock", {2}, 10000),
        hand("no knock 3 seats", "deck empty", {0}, 12000),
        hand("classic 2 seats", "automatic win", {0}, 14000),
        hand("classic 2 seats", "left", {}, 13000),
        hand("classic 2 seats", "tonk", {0}, 99999, false),  // unfinished: not counted
    });
    ASSERT_EQ(s.tables.size(), 2u);
    EXPECT_EQ(s.tables[0].table, "classic 2 seats");
    EXPECT_EQ(s.tables[0].played, 4);
    EXPECT_EQ(s.tables[0].wins, (std::array<int, 4>{1, 0, 0, 1}));
    EXPECT_EQ(s.tables[1].table, "no knock 3 seats");
    EXPECT_EQ(s.tables[1].wins, (std::array<int, 4>{0, 0, 1, 0}));
    EXPECT_EQ(s.balances, (std::vector<int64_t>{11000, 10000, 12000, 14000, 13000}));
    EXPECT_EQ(s.maxWins(), 1);
    // The screen's lines: only the endings won by, in the legend's order.
    EXPECT_EQ(s.tables[0].endingsWon(), (std::vector<size_t>{0, 3}));
    EXPECT_EQ(s.tables[1].endingsWon(), (std::vector<size_t>{2}));
    EXPECT_TRUE((history_stats::TableWins{"classic 3 seats", 2, {}}.endingsWon().empty()));
}

TEST(HistoryStats, TheChartKeepsTheLastTwoHundredHands) {
    std::vector<engine::HandRecord> hands;
    for (int i = 0; i < 250; ++i) hands.push_back(hand("classic 2 seats", "knock", {2}, i));
    const auto s = history_stats::summarize(hands);
    ASSERT_EQ(s.balances.size(), history_stats::kChartHands);
    EXPECT_EQ(s.balances.front(), 50);
    EXPECT_EQ(s.balances.back(), 249);
    EXPECT_EQ(s.tables[0].played, 250);
}

TEST(HistoryStats, ChartPointsSpanTheBox) {
    using V = engine::Vec2;
    struct Case {
        std::vector<int64_t> balances;
        std::vector<V> points;
    };
    const Case cases[] = {
        {{}, {}},
        {{500}, {{0, 0}}},
        {{7, 7, 7}, {{-50, 0}, {0, 0}, {50, 0}}},                  // flat: the middle line
        {{0, 100, 50}, {{-50, -20}, {0, 20}, {50, 0}}},             // lowest at the bottom, highest at the top
        {{-300, -100}, {{-50, -20}, {50, 20}}},                     // negative balances scale alike
    };
    for (const Case& c : cases) {
        const auto p = history_stats::chartPoints(c.balances, {100, 40});
        ASSERT_EQ(p.size(), c.points.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_FLOAT_EQ(p[i].x, c.points[i].x);
            EXPECT_FLOAT_EQ(p[i].y, c.points[i].y);
        }
    }
}
