#pragma once
// One spread area on the table; its children are the spread cards laid there.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Text;
}
class CardCell;

class RECTTransform : public engine::Component {
public:
    engine::Ref<engine::Node> _rect;  // the area (this component's node)
    float _addFactor = 24;            // x step between two cards; negative grows to the left
    int32_t _playerIndex = 0;         // the seat the area belongs to
    engine::Ref<engine::Text> _ownerTag;  // the owner's name beside the area (optional, hidden at first)

    // The card views under the area, in child order (hit markers and dying views left out).
    std::vector<CardCell*> playerCardList() const;
    // Where a card about to join goes.
    engine::Vec3 getTargetPosition() const;
    // Where a hit marker sits: one step beyond the next card.
    engine::Vec3 getHitTargetPosition() const;
    // Re-packs the cards so that child order runs left to right over the occupied slots.
    void ResetTableCards();
    // Shows the owner's name on the area's tag once the area holds a spread.
    void ShowOwner(const std::string& name);
};
