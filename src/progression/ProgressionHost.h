#pragma once
// The one place where levels and quests reach the rest of the game: the global state's values,
// the shared utilities and the screen (lobby or table) that hosts pop-ups and coin flights.
#include <cstdint>
#include <string>
#include <vector>

#include "state/QuestVo.h"

namespace engine {
class Node;
}

namespace progression_host {

// The player's level and the boot chips paid toward it (global state).
int32_t& currentLevel();
int64_t& currentLevelChips();
// Levels completed whose bonus is not paid yet, oldest first (global state, stored with the balance).
std::vector<int32_t>& pendingLevelUps();
// The live quest lists (global state).
std::vector<QuestVo>& dailyQuests();
std::vector<QuestVo>& mileStoneQuests();
// No saved progress was found at start.
bool isFirstRun();
// The store was saved by an older version of the app than the running one.
bool savedByOlderVersion();
// Makes sure the global state has loaded the store (start-up order does not matter then).
void loadState();

// Chip amounts as every screen shows them.
std::string formatNumber(int64_t chips);
// Credits chips to the wallet at once (when no coin flight can carry them).
void addChips(int64_t chips);
// A sound effect by id.
void playSfx(int32_t id);

// The open lobby's root, or the table's, or null when neither is open.
engine::Node* popupParent();
bool lobbyOpen();
// Starts the level-bonus coin flight of the lobby, else of the table; false when neither can fly it.
bool flyLevelBonus(int64_t chips);
// Starts the lobby's quest (daily) or achievement coin flight; false when the lobby is not open.
bool flyQuestBonus(int64_t chips, bool daily);
// The level changed: the lobby refreshes its level bar.
void levelChanged();
// A quest was claimed: the lobby refreshes its badges.
void questCountChanged();

}  // namespace progression_host
