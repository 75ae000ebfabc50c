#include "platform/render/ToastOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Letterbox.h"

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

float ToastOverlay::placeClear(float width, const std::vector<engine::Rect>& titles,
                              const std::vector<engine::Rect>& buttons) {
    const float half = kCanvasHeight / 2;
    const float top = Letterbox::kCanvasH / 2 - half - kClearGap, bottom = -top;
    auto clearOf = [&](float y, const std::vector<engine::Rect>& keep) {
        const engine::Rect pill{-width / 2 - kClearGap, y - half - kClearGap, width + 2 * kClearGap,
                                kCanvasHeight + 2 * kClearGap};
        return std::none_of(keep.begin(), keep.end(), [&](const engine::Rect& r) { return pill.overlaps(r); });
    };
    for (const bool withButtons : {true, false})
        for (float d = 0; d <= Letterbox::kCanvasH; d += 2)
            for (const float y : {kCanvasY + d, kCanvasY - d})
                if (y <= top && y >= bottom && clearOf(y, titles) && (!withButtons || clearOf(y, buttons))) return y;
    return kCanvasY;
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
