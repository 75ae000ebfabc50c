#pragma once
// The quest controller: the daily and milestone tables, progress from game events, pending
// counts, the daily reset and the merge of new tables into stored lists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "state/QuestVo.h"

class QuestManager : public engine::Component {
public:
    // The single instance (set on creation, cleared when it goes).
    static engine::Ref<QuestManager> Inst;

    std::vector<QuestVo> DailyQuests;       // this version's fresh daily table
    std::vector<QuestVo> mileStoneQuests;   // this version's fresh milestone table
    int32_t PendingClaimCountQuest = 0;     // daily quests finished and not claimed
    int32_t PendingClaimCountAchi = 0;      // milestones finished and not claimed

    QuestManager();
    ~QuestManager() override;

    // Creates the instance on its own surviving node when none exists; returns it.
    static QuestManager& ensure();

    // App start: fresh lists on a first run, the merge after an update.
    void start() override;
    // Runs the app-start rules against the loaded global state (once per run).
    void syncWithState();

    // Adds `value` to the first quest of each live list that counts this type at this table.
    void UpdateQuest(QuestType questType, int64_t value, gameMode tableType);
    // Daily quests finished and not claimed (also stored in PendingClaimCountQuest).
    int32_t GetQuestCount();
    // Milestones finished and not claimed (also stored in PendingClaimCountAchi).
    int32_t GetAchiCount();
    // Starts every daily quest afresh.
    void ResetDailyQuest();
    // Re-arms a claimed milestone a quarter harder and richer.
    void UpdateCompletedQuest(QuestVo& vo);
    // Builds this version's tables.
    void InitQuests();
    // Merges this version's tables into the live lists.
    void AddOrUpdateQuestAfterUpdateApp();
    // A new quest.
    static QuestVo GetQuestVO(int32_t id, std::string Name, QuestType questType, int64_t TargetValue,
                              int64_t Bonus, gameMode tableType);

private:
    bool synced_ = false;
};
