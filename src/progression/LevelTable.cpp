#include "progression/LevelTable.h"

#include <algorithm>
#include <limits>

#include "cards/ChipMath.h"

namespace level_table {
namespace {

constexpr int32_t kFixedLevels = 100;

int64_t fixedBonus(int32_t level) { return level == 100 ? 15000 : 900 + 100 * static_cast<int64_t>(level); }

int64_t fixedTarget(int32_t level) {
    if (level <= 37) return 27000 + 3000 * static_cast<int64_t>(level);
    if (level <= 57) return 26000 + 3000 * static_cast<int64_t>(level);
    if (level <= 87) return 200000;
    if (level <= 90) return 203000 + 3000 * static_cast<int64_t>(level - 88);
    if (level <= 93) return 183000 + 3000 * static_cast<int64_t>(level - 91);
    if (level <= 99) return 191000 + 3000 * static_cast<int64_t>(level - 94);
    return 209000;
}

bool saturated(const LevelData& row) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    return row.BonusChips == kMax && row.TargetBet == kMax;
}

}  // namespace

std::vector<LevelData> fixedLevels() {
    // Worked out once: every new game starts its table from these rows.
    static const std::vector<LevelData> table = [] {
        std::vector<LevelData> rows;
        rows.reserve(kFixedLevels);
        for (int32_t level = 1; level <= kFixedLevels; ++level) rows.push_back({level, fixedBonus(level), fixedTarget(level)});
        return rows;
    }();
    return table;
}

LevelData extendedRow(const LevelData& row) {
    return {row.Level + 1, chip_math::grow(row.BonusChips, 10), chip_math::grow(row.TargetBet, 10)};
}

void extendTo(std::vector<LevelData>& rows, size_t count) {
    if (rows.empty()) rows = fixedLevels();
    while (rows.size() < count && !saturated(rows.back())) rows.push_back(extendedRow(rows.back()));
}

LevelData rowOf(std::vector<LevelData>& rows, int32_t level) {
    level = std::max(level, 1);
    extendTo(rows, static_cast<size_t>(level));
    if (static_cast<size_t>(level) <= rows.size()) return rows[static_cast<size_t>(level) - 1];
    LevelData row = rows.back();
    row.Level = level;
    return row;
}

int64_t percentOf(int64_t chips, int64_t target) {
    if (chips >= target) return 100;
    return std::max<int64_t>(0, chip_math::percent(chips, target));
}

}  // namespace level_table
