#pragma once
// One row of the level table.
#include <cstdint>

struct LevelData {
    int32_t Level = 0;       // the level number, from 1
    int64_t BonusChips = 0;  // chips paid when this level is completed
    int64_t TargetBet = 0;   // boot chips to pay while at this level to complete it

    bool operator==(const LevelData&) const = default;
};
