#pragma once
// A clickable control: a press and release over it without a drag fires onClick.
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    // Registers a click listener.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    // Fires the listeners as a click would (does nothing when not interactable).
    void click();
    // True while the pointer holds it down (for the pressed look).
    bool pressed() const { return pressed_; }

    bool onPointerDown(PointerEvent&) override;
    bool onPointerUp(PointerEvent&) override;
    bool onPointerClick(PointerEvent&) override;
    bool isRaycastTarget() const override { return true; }
    bool acceptsKeyFocus() const override { return interactable; }

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

}  // namespace engine
