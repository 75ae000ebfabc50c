#pragma once
// A drop shadow drawn behind the node's graphic.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Shadow : public Component {
public:
    Color effectColor = Color{0, 0, 0, 0.5f};
    Vec2 effectDistance{4, -4};
};

}  // namespace engine
