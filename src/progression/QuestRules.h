#pragma once
// Quest arithmetic on plain lists: the fixed tables, progress, claimable counts, the daily
// reset, the milestone re-arm and the merge of a newer version's tables.
#include <cstdint>
#include <string>
#include <vector>

#include "state/QuestVo.h"

namespace quest_rules {

// A new quest with no progress, not claimed.
QuestVo makeQuest(int32_t id, std::string name, QuestType type, int64_t target, int64_t bonus, gameMode mode);
// The six daily quests (built once from constants and never written; callers copy what they keep).
const std::vector<QuestVo>& dailyTable();
// The six milestone quests at their initial values (built once, as the daily table).
const std::vector<QuestVo>& milestoneTable();
// Adds `value` to the first quest counting this type at this kind of table (claimed or not).
void addProgress(std::vector<QuestVo>& list, QuestType type, int64_t value, gameMode mode);
// Quests not claimed whose progress has reached the target.
int32_t countClaimable(const std::vector<QuestVo>& list);
// Every quest back to no progress and not claimed.
void resetList(std::vector<QuestVo>& list);
// A claimed quest comes back unclaimed with bonus and target a quarter higher and no progress.
void rearm(QuestVo& vo);
// Daily: present ids take the new bonus and target, missing ids are appended.
void mergeDaily(std::vector<QuestVo>& live, const std::vector<QuestVo>& fresh);
// Milestones: only missing ids are appended (present ones keep their grown values).
void mergeMilestones(std::vector<QuestVo>& live, const std::vector<QuestVo>& fresh);

}  // namespace quest_rules
