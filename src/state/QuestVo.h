#pragma once
// One quest: what it counts, how far it got, what it pays. Field order is the stored order.
#include <cstdint>
#include <string>

#include "state/QuestType.h"
#include "state/gameMode.h"

struct QuestVo {
    int32_t id = 0;                       // identity within its list
    std::string Name;                     // the line shown in the quest row
    QuestType questType = QuestType::None;
    int64_t Bonus = 0;                    // chips paid when claimed
    int64_t TargetValue = 0;              // the amount to reach
    int64_t AchievedValue = 0;            // the amount reached
    gameMode tableType = gameMode::Classic;
    bool isCompleted = false;             // claimed

    bool operator==(const QuestVo&) const = default;
};
