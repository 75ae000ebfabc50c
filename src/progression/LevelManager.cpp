#include "progression/LevelManager.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "cards/ChipMath.h"
#include "progression/LevelTable.h"
#include "progression/LevelUpPopup.h"
#include "progression/ProgressionArt.h"
#include "progression/ProgressionHost.h"
#include "state/GS.h"

engine::Ref<LevelManager> LevelManager::Inst;

namespace {
constexpr int32_t kFixedLevels = 100;
// Rows kept ready beyond the stored level when the player is past the fixed table.
constexpr int32_t kExtensionHeadroom = 10;
}  // namespace

LevelManager::LevelManager() {
    Inst = ref<LevelManager>();
    AllLevels = level_table::fixedLevels();
    CurrentLevelData = AllLevels.front();
    LastLevelUpData = CurrentLevelData;
}

LevelManager::~LevelManager() {
    if (Inst.rawUnchecked() == this) Inst.reset();
}

LevelManager& LevelManager::ensure() {
    if (auto* lm = Inst.get()) return *lm;
    engine::app().sprites().addFixedList(progression_art::kAll, false);
    engine::Node& n = engine::app().persistentRoot().createChild("LevelManager");
    return n.addComponent<LevelManager>();
}

LevelData LevelManager::getLevel(int32_t Level, int64_t BonusChips, int64_t TargetBet) {
    return LevelData{Level, BonusChips, TargetBet};
}

void LevelManager::extendTo(size_t count) { level_table::extendTo(AllLevels, count); }

LevelData LevelManager::rowOf(int32_t level) { return level_table::rowOf(AllLevels, level); }

void LevelManager::start() {
    syncWithState();
}

void LevelManager::syncWithState() {
    progression_host::loadState();
    int32_t level = progression_host::currentLevel();
    if (level >= kFixedLevels) extendTo(static_cast<size_t>(level) + kExtensionHeadroom);
    CurrentLevelData = rowOf(level);
    LastLevelUpData = CurrentLevelData;
    // Bonuses a previous run owed and never announced wait for the next screen.
    if (!progression_host::pendingLevelUps().empty() && !LevelUpPopup::Inst) isLevelUp = true;
}

void LevelManager::UpdateLevelChips(int64_t Chips) {
    int64_t& progress = progression_host::currentLevelChips();
    progress = chip_math::add(progress, Chips);
    engine::log::debug("level {}: {} of {} boot chips", CurrentLevelData.Level, progress, CurrentLevelData.TargetBet);
    if (progress >= CurrentLevelData.TargetBet && CurrentLevelData.Level < std::numeric_limits<int32_t>::max()) {
        isLevelUp = true;
        LastLevelUpData = CurrentLevelData;
        CurrentLevelData = rowOf(CurrentLevelData.Level + 1);
        progression_host::currentLevel() = CurrentLevelData.Level;
        progression_host::pendingLevelUps().push_back(LastLevelUpData.Level);
        progress = 0;
    }
    UpdateLevel();
}

void LevelManager::UpdateLevel() { progression_host::levelChanged(); }

int64_t LevelManager::GetLevelPer() const {
    return level_table::percentOf(progression_host::currentLevelChips(), CurrentLevelData.TargetBet);
}

void LevelManager::displayLevelUpScreen() {
    if (!isLevelUp) return;
    engine::Node* parent = progression_host::popupParent();
    if (!parent) return;  // no screen to show it on: keep it waiting
    if (LevelUpPopup::Inst) return;  // one at a time: the next chance shows this one
    GS* gs = GS::Inst.get();
    if (!gs || !gs->LevelUpPrefeb) return;  // the screen comes from its template
    gs->LevelUpPrefeb(*parent);
    // More owed bonuses than this one: the next chance announces the next.
    isLevelUp = progression_host::pendingLevelUps().size() > 1;
}

LevelData LevelManager::nextAnnouncedRow() {
    const auto& owed = progression_host::pendingLevelUps();
    return owed.empty() ? LastLevelUpData : rowOf(owed.front());
}

void LevelManager::bonusPaid(int32_t level) {
    auto& owed = progression_host::pendingLevelUps();
    owed.erase(std::remove(owed.begin(), owed.end(), level), owed.end());
}
