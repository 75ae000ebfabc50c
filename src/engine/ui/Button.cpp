#include "engine/ui/Button.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    auto listeners = listeners_;  // a listener may add or clear listeners
    for (auto& fn : listeners)
        if (fn) fn();
}

// A button that is not interactable still takes the pointer, so a tap never falls through it.
bool Button::onPointerDown(PointerEvent&) {
    pressed_ = interactable;
    return true;
}

bool Button::onPointerUp(PointerEvent&) {
    pressed_ = false;
    return true;
}

bool Button::onPointerClick(PointerEvent&) {
    click();
    return true;
}

}  // namespace engine
