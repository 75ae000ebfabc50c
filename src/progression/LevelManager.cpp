#include "progression/LevelManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/LevelUpPopup.h"
#include "progression/ProgressionHost.h"

engine::Ref<LevelManager> LevelManager::Inst;

namespace {

constexpr int32_t kFixedLevels = 100;
// Rows kept ready beyond the stored level when the player is past the fixed table.
constexpr int32_t kExtensionHeadroom = 10;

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

}  // namespace

LevelManager::LevelManager() {
    Inst = ref<LevelManager>();
    AllLevels = buildFixedLevels();
    CurrentLevelData = AllLevels.front();
    LastLevelUpData = CurrentLevelData;
}

LevelManager::~LevelManager() {
    if (Inst.rawUnchecked() == this) Inst.reset();
}

LevelManager& LevelManager::ensure() {
    if (auto* lm = Inst.get()) return *lm;
    engine::Node& n = engine::app().persistentRoot().createChild("LevelManager");
    return n.addComponent<LevelManager>();
}

LevelData LevelManager::getLevel(int32_t Level, int64_t BonusChips, int64_t TargetBet) {
    return LevelData{Level, BonusChips, TargetBet};
}

std::vector<LevelData> LevelManager::buildFixedLevels() {
    std::vector<LevelData> rows;
    rows.reserve(kFixedLevels);
    for (int32_t level = 1; level <= kFixedLevels; ++level)
        rows.push_back(getLevel(level, fixedBonus(level), fixedTarget(level)));
    return rows;
}

LevelData LevelManager::extendedRow(const LevelData& row) {
    return getLevel(row.Level + 1, row.BonusChips + row.BonusChips * 10 / 100, row.TargetBet + row.TargetBet * 10 / 100);
}

void LevelManager::extendTo(size_t count) {
    if (AllLevels.empty()) AllLevels = buildFixedLevels();
    while (AllLevels.size() < count) AllLevels.push_back(extendedRow(AllLevels.back()));
}

const LevelData& LevelManager::rowOf(int32_t level) {
    level = std::max(level, 1);
    extendTo(static_cast<size_t>(level));
    return AllLevels[static_cast<size_t>(level) - 1];
}

int64_t LevelManager::percentOf(int64_t chips, int64_t target) {
    if (chips >= target) return 100;
    if (target == 0) return 0;
    return chips * 100 / target;
}

void LevelManager::start() { syncWithState(); }

void LevelManager::syncWithState() {
    int32_t level = progression_host::currentLevel();
    if (level >= kFixedLevels) extendTo(static_cast<size_t>(level) + kExtensionHeadroom);
    CurrentLevelData = rowOf(level);
    LastLevelUpData = CurrentLevelData;
}

void LevelManager::UpdateLevelChips(int64_t Chips) {
    int64_t& progress = progression_host::currentLevelChips();
    progress += Chips;
    engine::log::debug("level {}: {} of {} boot chips", CurrentLevelData.Level, progress, CurrentLevelData.TargetBet);
    if (progress >= CurrentLevelData.TargetBet) {
        isLevelUp = true;
        LastLevelUpData = CurrentLevelData;
        CurrentLevelData = rowOf(CurrentLevelData.Level + 1);
        progression_host::currentLevel() = CurrentLevelData.Level;
        progress = 0;
    }
    UpdateLevel();
}

void LevelManager::UpdateLevel() { progression_host::levelChanged(); }

int64_t LevelManager::GetLevelPer() const {
    return percentOf(progression_host::currentLevelChips(), CurrentLevelData.TargetBet);
}

void LevelManager::displayLevelUpScreen() {
    if (!isLevelUp) return;
    engine::Node* parent = progression_host::popupParent();
    if (!parent) return;  // no screen to show it on: keep it waiting
    LevelUpPopup::create(*parent, LastLevelUpData);
    isLevelUp = false;
}
