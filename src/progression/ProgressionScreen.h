#pragma once
// What levels and quests need from the screen that is open (the lobby or the table): a parent for
// their pop-ups, the coin flights that carry a reward to the wallet, and the refresh of the level bar
// and badges. The screen attaches itself while it lives; progression never includes the screens.
#include <cstdint>

#include "engine/Ref.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

class ProgressionScreen {
public:
    virtual ~ProgressionScreen() = default;
    // The node level and quest pop-ups open under.
    virtual engine::Node& progressionPopupParent() = 0;
    // Starts the level-bonus coin flight; false when this screen cannot fly it.
    virtual bool flyLevelBonus(int64_t chips) = 0;
    // Starts the quest (daily) or achievement coin flight; false when this screen cannot fly it.
    virtual bool flyQuestBonus(int64_t chips, bool daily) { return false; }
    // The level changed / a quest was claimed: refresh what shows them.
    virtual void levelChanged() {}
    virtual void questCountChanged() {}
};

namespace progression_host {

// Which of the two screens is attaching: the lobby takes precedence over the table.
enum class ScreenSlot { Lobby, Table };
// `owner` is the screen's component: the slot reads as empty once it is destroyed.
void attachScreen(ScreenSlot slot, engine::Ref<engine::Component> owner, ProgressionScreen* screen);
void detachScreen(ScreenSlot slot, const ProgressionScreen* screen);

}  // namespace progression_host
