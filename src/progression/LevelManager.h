#pragma once
// The level controller: the level table and the progress the player's boots make through it.
// One instance lives for the whole run (on a node that survives scene loads).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/LevelData.h"

class LevelManager : public engine::Component {
public:
    // The single instance (set on creation, cleared when it goes).
    static engine::Ref<LevelManager> Inst;

    std::vector<LevelData> AllLevels;  // element i is level i + 1
    LevelData CurrentLevelData;        // the row of the player's current level
    LevelData LastLevelUpData;         // the row completed last (the current row before any level-up)
    bool isLevelUp = false;            // a level-up is waiting to be announced

    LevelManager();
    ~LevelManager() override;

    // Creates the instance on its own surviving node when none exists; returns it.
    static LevelManager& ensure();

    // Extends the table for the stored level and picks the current rows (after the state is loaded).
    void start() override;
    // Re-reads the stored level from the global state; safe to call again after a reload.
    void syncWithState();

    // Counts boot chips paid toward the current level; raises the level by one at most.
    void UpdateLevelChips(int64_t Chips);
    // Refreshes the level display of the open screen.
    void UpdateLevel();
    // Progress through the current level in whole percent, 0-100.
    int64_t GetLevelPer() const;
    // Opens the level-up pop-up on the open screen when a level-up is waiting.
    void displayLevelUpScreen();
    // The row the next level-up pop-up announces: the oldest level whose bonus is owed, else the
    // row completed last.
    LevelData nextAnnouncedRow();
    // The bonus of `level` is being paid: it is owed no more (called in the same step as the payment).
    static void bonusPaid(int32_t level);
    // A new table row.
    static LevelData getLevel(int32_t Level, int64_t BonusChips, int64_t TargetBet);

    // Appends extension rows until the table holds `count` levels.
    void extendTo(size_t count);
    // The row of `level`, extending the table when needed.
    LevelData rowOf(int32_t level);
};
