#pragma once
// A flying label announcing a spread, a hit, a knock, a tonk or a won hand.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
}  // namespace engine

class TurnLabel : public engine::Component {
public:
    engine::Ref<engine::Image> _lbl;            // the label picture
    std::array<engine::Sprite, 6> _lblSprite;   // pictures by label index
    engine::Ref<engine::CanvasGroup> _lblAlpha; // fades as it flies

    // Builds the label template as the last child of `parent`.
    static TurnLabel& Create(engine::Node& parent);
    // Shows label `index`.
    void SetLabel(int index);
    // Flies to the world point `_to` over `duration` s, growing and fading, then destroys itself.
    void MoveTransformTarget(float duration, engine::Vec3 _to);
    // Alpha step of the fade.
    void LblAlpha(float a);
    void CompleteMove();
};
