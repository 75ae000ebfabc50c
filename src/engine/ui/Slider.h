#pragma once
// A horizontal slider over the node's rectangle, optionally in whole-number steps.
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); notifies listeners when the value changes.
    void setValue(float v);
    // Sets the value without notifying.
    void setValueWithoutNotify(float v);
    // 0..1 position of the value between min and max.
    float normalizedValue() const;
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    bool onPointerDown(PointerEvent&) override;
    bool onBeginDrag(PointerEvent&) override;
    bool onDrag(PointerEvent&) override;
    bool onEndDrag(PointerEvent&) override;
    bool isRaycastTarget() const override { return true; }
    bool acceptsKeyFocus() const override { return interactable; }

private:
    void setFromPointer(Vec2 worldPos);
    float clampRound(float v) const;
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
