#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

float Slider::clampRound(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = clampRound(v);
    if (v == value_) return;
    value_ = v;
    auto listeners = listeners_;
    for (auto& fn : listeners)
        if (fn) fn(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampRound(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setFromPointer(Vec2 worldPos) {
    Node& n = node();
    float w = n.size().x;
    if (w <= 0) return;
    Vec2 local = n.worldToLocal(worldPos);
    float left = -n.pivot().x * w;
    float t = std::clamp((local.x - left) / w, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

bool Slider::onPointerDown(PointerEvent& ev) {
    if (interactable) setFromPointer(ev.position);
    return true;
}

bool Slider::onBeginDrag(PointerEvent& ev) {
    if (interactable) setFromPointer(ev.position);
    return true;
}

bool Slider::onDrag(PointerEvent& ev) {
    if (interactable) setFromPointer(ev.position);
    return true;
}

bool Slider::onEndDrag(PointerEvent&) { return true; }

}  // namespace engine
