#pragma once
// A pulsing hit marker beside a spread: tapping it hits the selected card onto that spread.
#include "cards/CARD.h"
#include "engine/Component.h"

namespace engine {
class Node;
}

class HitIndicate : public engine::Component {
public:
    CardRef _firstCard;         // the first card of the spread it points at
    float _customeScale = 1.3f; // the pulse's peak scale

    // Builds the marker template as the last child of `parent`.
    static HitIndicate& Create(engine::Node& parent);
    // Starts the endless pulse.
    void start() override;
    // The marker's button: hit the selected card onto the spread.
    void onHitOptionClick();
};
