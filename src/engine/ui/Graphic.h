#pragma once
// Base of everything drawn: a tint colour and whether it catches pointer raycasts.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    bool isRaycastTarget() const override { return raycastTarget; }
};

}  // namespace engine
