#pragma once
// One flying boot chip at the table.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class CoinCollectCell : public engine::Component {
public:
    engine::Ref<engine::Text> ChipTxt;  // the amount the chip carries

    // Builds the chip template as the last child of `parent`.
    static CoinCollectCell& Create(engine::Node& parent);
    // Flies to the world point `_to` over `duration` seconds, then destroys itself.
    void MoveTransformTarget(float duration, engine::Vec3 _to);
    // End of the flight: the chip goes.
    void CompleteMove();
};
