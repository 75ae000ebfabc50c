// The statistics screen's figures from the hand history: the balance after each of the last
// hands, and the player's wins by ending for each table kind. Pure: the screen draws these.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/HandLedger.h"
#include "engine/Math.h"

namespace history_stats {

// The endings a hand can be won by, in the order the bars show them.
inline constexpr std::array<const char*, 4> kEndings = {"tonk", "knock", "deck empty", "automatic win"};
// How many hands the balance chart shows.
inline constexpr size_t kChartHands = 200;

struct TableWins {
    std::string table;                 // "classic 2 seats"
    int played = 0;                    // finished hands at this table kind
    std::array<int, 4> wins{};         // the player's wins by ending (kEndings order)
    // The endings won by at least once, in kEndings order: the lines the screen draws (an ending
    // never won at this table is left out rather than shown as a line of zero).
    std::vector<size_t> endingsWon() const;
};

struct Summary {
    std::vector<int64_t> balances;     // balance after each finished hand, oldest first (at most kChartHands)
    std::vector<TableWins> tables;     // one per table kind played, in the order first played
    int maxWins() const;               // the tallest bar (0 when none)
};

// Only finished hands count; hands the player left count as played, never as won.
Summary summarize(const std::vector<engine::HandRecord>& hands);

// The chart's points in a `size` box centred on the origin: x evenly spread from left to right,
// y from the lowest balance (bottom) to the highest (top); a flat series lies on the middle line.
std::vector<engine::Vec2> chartPoints(const std::vector<int64_t>& balances, engine::Vec2 size);

}  // namespace history_stats
