#pragma once
// Data carried by a pointer (touch / mouse) event.
#include "engine/Math.h"

namespace engine {

class Node;

struct PointerEvent {
    Vec2 position;       // current pointer position, canvas space
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous event
    Node* target = nullptr;  // node hit by the raycast (may be a child of the receiver)
    bool dragging = false;
    int clickCount = 1;
};

}  // namespace engine
