#pragma once
// One row of the result screen: a player's picture, name, cards left, deadwood, badges and chips.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class HUDPlayer;

class WinPlayer : public engine::Component {
public:
    // Card images a row holds: five dealt plus one drawn.
    static constexpr int kCardImages = 6;

    engine::Ref<engine::Node> tonkObj;                 // tonk badge
    engine::Ref<engine::Node> knockObj;                // knock badge
    std::vector<engine::Ref<engine::Image>> playerCards;  // card images
    engine::Ref<engine::Image> userProfile;
    engine::Ref<engine::Text> userDeadwood, userCoins, userName;
    engine::Ref<engine::Text> penalty;                 // may be null

    // Builds a row as the last child of `parent`.
    static WinPlayer& Create(engine::Node& parent);
    // Fills the row for a ranked seat and settles that seat's chips.
    void SetPlayerCardsDeadwood(HUDPlayer& _player);
};
