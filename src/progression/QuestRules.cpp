#include "progression/QuestRules.h"

#include <algorithm>

#include "cards/ChipMath.h"

namespace quest_rules {

QuestVo makeQuest(int32_t id, std::string name, QuestType type, int64_t target, int64_t bonus, gameMode mode) {
    QuestVo vo;
    vo.id = id;
    vo.Name = std::move(name);
    vo.questType = type;
    vo.TargetValue = target;
    vo.Bonus = bonus;
    vo.tableType = mode;
    return vo;
}

const std::vector<QuestVo>& dailyTable() {
    using Q = QuestType;
    using M = gameMode;
    static const std::vector<QuestVo> table{
        makeQuest(0, "Play Classic games for 20 times", Q::PlayGame, 20, 1000, M::Classic),
        makeQuest(1, "Play No Knock mode for 10 times", Q::PlayGame, 10, 500, M::NoKnock),
        makeQuest(2, "Won any games for 10 times", Q::WonGame, 10, 1500, M::Classic),
        makeQuest(3, "Watch video for 5 times", Q::WatchVideo, 5, 1000, M::Classic),
        makeQuest(4, "Bet Chips", Q::PlayGameChips, 50000, 2000, M::Classic),
        makeQuest(5, "Won Chips", Q::WonGameChips, 20000, 1500, M::Classic),
    };
    return table;
}

const std::vector<QuestVo>& milestoneTable() {
    using Q = QuestType;
    using M = gameMode;
    static const std::vector<QuestVo> table{
        makeQuest(0, "Play Classic games for 100 times", Q::PlayGame, 100, 6000, M::Classic),
        makeQuest(1, "Play No Knock mode for 100 times", Q::PlayGame, 100, 6000, M::NoKnock),
        makeQuest(2, "Won any games for 50 times", Q::WonGame, 50, 12000, M::Classic),
        makeQuest(3, "Watch video for 10 times", Q::WatchVideo, 10, 4000, M::Classic),
        makeQuest(4, "Bet Chips", Q::PlayGameChips, 100000, 4000, M::Classic),
        makeQuest(5, "Won Chips", Q::WonGameChips, 50000, 5000, M::Classic),
    };
    return table;
}

void addProgress(std::vector<QuestVo>& list, QuestType questType, int64_t value, gameMode tableType) {
    auto it = std::find_if(list.begin(), list.end(), [&](const QuestVo& q) {
        return q.questType == questType && q.tableType == tableType;
    });
    if (it != list.end()) it->AchievedValue = chip_math::add(it->AchievedValue, value);
}

int32_t countClaimable(const std::vector<QuestVo>& list) {
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const QuestVo& q) {
        return !q.isCompleted && q.AchievedValue >= q.TargetValue;
    }));
}

void resetList(std::vector<QuestVo>& list) {
    for (auto& q : list) {
        q.AchievedValue = 0;
        q.isCompleted = false;
    }
}

void mergeDaily(std::vector<QuestVo>& live, const std::vector<QuestVo>& fresh) {
    for (const auto& f : fresh) {
        auto it = std::find_if(live.begin(), live.end(), [&](const QuestVo& q) { return q.id == f.id; });
        if (it == live.end()) {
            live.push_back(f);
        } else {
            it->Bonus = f.Bonus;
            it->TargetValue = f.TargetValue;
        }
    }
}

void mergeMilestones(std::vector<QuestVo>& live, const std::vector<QuestVo>& fresh) {
    for (const auto& f : fresh) {
        bool present = std::any_of(live.begin(), live.end(), [&](const QuestVo& q) { return q.id == f.id; });
        if (!present) live.push_back(f);
    }
}

void rearm(QuestVo& vo) {
    if (!vo.isCompleted) return;
    vo.isCompleted = false;
    vo.Bonus = chip_math::grow(vo.Bonus, 25);
    vo.TargetValue = chip_math::grow(vo.TargetValue, 25);
    vo.AchievedValue = 0;
}

}  // namespace quest_rules
