#pragma once
// The level table's arithmetic: the fixed rows, the extension rule and the level bar's percent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "progression/LevelData.h"

namespace level_table {

// Levels 1-100 as fixed by the game.
std::vector<LevelData> fixedLevels();
// The row after `row`: bonus and target each raised by a tenth, truncated (held at the int64 limit).
LevelData extendedRow(const LevelData& row);
// Appends extension rows until `rows` holds `count` levels, or until the values have saturated.
void extendTo(std::vector<LevelData>& rows, size_t count);
// The row of `level` (below 1 reads as 1), extending `rows` when needed; past a saturated table
// the rows differ only in their number and are computed rather than stored.
LevelData rowOf(std::vector<LevelData>& rows, int32_t level);
// Whole percent of `target` reached by `chips`: 100 at or above the target, 0 for a zero target.
int64_t percentOf(int64_t chips, int64_t target);

}  // namespace level_table
