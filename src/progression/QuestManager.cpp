#include "progression/QuestManager.h"


#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/ProgressionHost.h"
#include "progression/QuestRules.h"
#include "state/GS.h"

engine::Ref<QuestManager> QuestManager::Inst;

QuestManager::QuestManager() { Inst = ref<QuestManager>(); }

QuestManager::~QuestManager() {
    if (Inst.rawUnchecked() == this) Inst.reset();
}

QuestManager& QuestManager::ensure() {
    if (auto* qm = Inst.get()) return *qm;
    engine::Node& n = engine::app().persistentRoot().createChild("QuestManager");
    return n.addComponent<QuestManager>();
}

QuestVo QuestManager::GetQuestVO(int32_t id, std::string Name, QuestType questType, int64_t TargetValue,
                                 int64_t Bonus, gameMode tableType) {
    return quest_rules::makeQuest(id, std::move(Name), questType, TargetValue, Bonus, tableType);
}

void QuestManager::InitQuests() {
    DailyQuests = quest_rules::dailyTable();
    mileStoneQuests = quest_rules::milestoneTable();
}

void QuestManager::AddOrUpdateQuestAfterUpdateApp() {
    quest_rules::mergeDaily(progression_host::dailyQuests(), DailyQuests);
    quest_rules::mergeMilestones(progression_host::mileStoneQuests(), mileStoneQuests);
}

void QuestManager::start() {
    syncWithState();
}

void QuestManager::syncWithState() {
    // Once per run: a second first-run pass would wipe the progress made since.
    if (synced_) return;
    synced_ = true;
    progression_host::loadState();
    const bool firstRun = progression_host::isFirstRun();
    if (firstRun) {
        InitQuests();
        progression_host::dailyQuests() = DailyQuests;
        progression_host::mileStoneQuests() = mileStoneQuests;
    }
    if (progression_host::savedByOlderVersion()) {
        // The first-run branch has just set this manager's lists to the tables; nothing wrote them since.
        if (!firstRun) InitQuests();
        AddOrUpdateQuestAfterUpdateApp();
    }
}

void QuestManager::UpdateQuest(QuestType questType, int64_t value, gameMode tableType) {
    quest_rules::addProgress(progression_host::dailyQuests(), questType, value, tableType);
    quest_rules::addProgress(progression_host::mileStoneQuests(), questType, value, tableType);
}

int32_t QuestManager::GetQuestCount() {
    PendingClaimCountQuest = quest_rules::countClaimable(progression_host::dailyQuests());
    return PendingClaimCountQuest;
}

int32_t QuestManager::GetAchiCount() {
    PendingClaimCountAchi = quest_rules::countClaimable(progression_host::mileStoneQuests());
    return PendingClaimCountAchi;
}

void QuestManager::ResetDailyQuest() { quest_rules::resetList(progression_host::dailyQuests()); }

void QuestManager::UpdateCompletedQuest(QuestVo& vo) { quest_rules::rearm(vo); }
