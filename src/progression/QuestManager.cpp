#include "progression/QuestManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/ProgressionHost.h"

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
    QuestVo vo;
    vo.id = id;
    vo.Name = std::move(Name);
    vo.questType = questType;
    vo.TargetValue = TargetValue;
    vo.Bonus = Bonus;
    vo.tableType = tableType;
    return vo;
}

std::vector<QuestVo> QuestManager::dailyTable() {
    using Q = QuestType;
    using M = gameMode;
    return {
        GetQuestVO(0, "Play Classic games for 20 times", Q::PlayGame, 20, 1000, M::Classic),
        GetQuestVO(1, "Play No Knock mode for 10 times", Q::PlayGame, 10, 500, M::NoKnock),
        GetQuestVO(2, "Won any games for 10 times", Q::WonGame, 10, 1500, M::Classic),
        GetQuestVO(3, "Watch video for 5 times", Q::WatchVideo, 5, 1000, M::Classic),
        GetQuestVO(4, "Bet Chips", Q::PlayGameChips, 50000, 2000, M::Classic),
        GetQuestVO(5, "Won Chips", Q::WonGameChips, 20000, 1500, M::Classic),
    };
}

std::vector<QuestVo> QuestManager::milestoneTable() {
    using Q = QuestType;
    using M = gameMode;
    return {
        GetQuestVO(0, "Play Classic games for 100 times", Q::PlayGame, 100, 6000, M::Classic),
        GetQuestVO(1, "Play No Knock mode for 100 times", Q::PlayGame, 100, 6000, M::NoKnock),
        GetQuestVO(2, "Won any games for 50 times", Q::WonGame, 50, 12000, M::Classic),
        GetQuestVO(3, "Watch video for 10 times", Q::WatchVideo, 10, 4000, M::Classic),
        GetQuestVO(4, "Bet Chips", Q::PlayGameChips, 100000, 4000, M::Classic),
        GetQuestVO(5, "Won Chips", Q::WonGameChips, 50000, 5000, M::Classic),
    };
}

void QuestManager::addProgress(std::vector<QuestVo>& list, QuestType questType, int64_t value, gameMode tableType) {
    auto it = std::find_if(list.begin(), list.end(), [&](const QuestVo& q) {
        return q.questType == questType && q.tableType == tableType;
    });
    if (it != list.end()) it->AchievedValue += value;
}

int32_t QuestManager::countClaimable(const std::vector<QuestVo>& list) {
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const QuestVo& q) {
        return !q.isCompleted && q.AchievedValue >= q.TargetValue;
    }));
}

void QuestManager::resetList(std::vector<QuestVo>& list) {
    for (auto& q : list) {
        q.AchievedValue = 0;
        q.isCompleted = false;
    }
}

void QuestManager::mergeDaily(std::vector<QuestVo>& live, const std::vector<QuestVo>& fresh) {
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

void QuestManager::mergeMilestones(std::vector<QuestVo>& live, const std::vector<QuestVo>& fresh) {
    for (const auto& f : fresh) {
        bool present = std::any_of(live.begin(), live.end(), [&](const QuestVo& q) { return q.id == f.id; });
        if (!present) live.push_back(f);
    }
}

double QuestManager::versionNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    return end == begin ? 0.0 : v;
}

void QuestManager::InitQuests() {
    DailyQuests = dailyTable();
    mileStoneQuests = milestoneTable();
}

void QuestManager::AddOrUpdateQuestAfterUpdateApp() {
    mergeDaily(progression_host::dailyQuests(), DailyQuests);
    mergeMilestones(progression_host::mileStoneQuests(), mileStoneQuests);
}

void QuestManager::start() { syncWithState(); }

void QuestManager::syncWithState() {
    if (progression_host::isFirstRun()) {
        InitQuests();
        progression_host::dailyQuests() = DailyQuests;
        progression_host::mileStoneQuests() = mileStoneQuests;
    }
    if (progression_host::storedVersion() < versionNumber(progression_host::appVersion())) {
        InitQuests();
        AddOrUpdateQuestAfterUpdateApp();
    }
}

void QuestManager::UpdateQuest(QuestType questType, int64_t value, gameMode tableType) {
    addProgress(progression_host::dailyQuests(), questType, value, tableType);
    addProgress(progression_host::mileStoneQuests(), questType, value, tableType);
}

int32_t QuestManager::GetQuestCount() {
    PendingClaimCountQuest = countClaimable(progression_host::dailyQuests());
    return PendingClaimCountQuest;
}

int32_t QuestManager::GetAchiCount() {
    PendingClaimCountAchi = countClaimable(progression_host::mileStoneQuests());
    return PendingClaimCountAchi;
}

void QuestManager::ResetDailyQuest() { resetList(progression_host::dailyQuests()); }

void QuestManager::UpdateCompletedQuest(QuestVo& vo) {
    if (!vo.isCompleted) return;
    vo.isCompleted = false;
    vo.Bonus += vo.Bonus * 25 / 100;
    vo.TargetValue += vo.TargetValue * 25 / 100;
    vo.AchievedValue = 0;
}
