#include "platform/render/ToastOverlay.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ToastOverlay::show(const std::string& text, double duration) {
    if (text.empty()) return;
    // The same toast asked for again while it shows just stays up longer, as on a phone.
    if (!queue_.empty() && queue_.back().text == text) {
        queue_.back().duration = std::max(queue_.back().duration, queue_.back().age + duration);
        return;
    }
    queue_.push_back({text, std::clamp(duration, 0.5, 10.0), 0});
}

void ToastOverlay::update(double dt) {
    if (dt <= 0) return;
    shakeLeft_ = std::max(0.0, shakeLeft_ - dt);
    while (!queue_.empty() && dt > 0) {
        Toast& t = queue_.front();
        double left = t.duration - t.age;
        if (dt < left) {
            t.age += dt;
            dt = 0;
        } else {
            dt -= left;
            queue_.pop_front();
        }
    }
}

float ToastOverlay::currentAlpha() const {
    const Toast* t = current();
    if (!t) return 0;
    double a = std::min({1.0, t->age / kFade, (t->duration - t->age) / kFade});
    return float(std::clamp(a, 0.0, 1.0));
}

engine::Vec2 ToastOverlay::shakeOffset() const {
    if (shakeLeft_ <= 0) return {};
    double t = kShakeTime - shakeLeft_;
    double decay = shakeLeft_ / kShakeTime;
    return {float(std::sin(t * 70.0) * 9.0 * decay), float(std::cos(t * 55.0) * 3.0 * decay)};
}

}  // namespace platform
