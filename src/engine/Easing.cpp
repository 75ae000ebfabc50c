#include "engine/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: {
            float u = -2 * t + 2;
            return t < 0.5f ? 2 * t * t : 1 - u * u / 2;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            float u = -2 * t + 2;
            return t < 0.5f ? 4 * t * t * t : 1 - u * u * u / 2;
        }
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // The exponential curves are pinned at their ends: 2^-10 is not quite 0. Powers of two go
        // through exp2f and small integer powers are plain products: the curves run for every tween
        // on every frame.
        case Ease::InExpo: return t <= 0 ? 0 : std::exp2f(10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::exp2f(-10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::exp2f(20 * t - 10) / 2 : (2 - std::exp2f(-20 * t + 10)) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            float u = t < 0.5f ? 2 * t : 2 * t - 2;
            return t < 0.5f ? (u * u * ((c + 1) * 2 * t - c)) / 2 : (u * u * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::InElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return -std::exp2f(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::exp2f(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

}  // namespace engine
