#pragma once
// Lines up the active children (those without ignoreLayout) in a row or a column, centred.
#include "engine/Component.h"

namespace engine {

class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    Axis axis = Axis::Horizontal;
    float spacing = 0;
    // Arranges the children now (also done every frame in update()).
    void arrange();
    void update() override { arrange(); }
};

}  // namespace engine
