#include "engine/Easing.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Picks a or b without a branch. The two-part curves run for every tween on every frame with the
// tweens at all phases, so a jump on "which half" is a coin toss the branch predictor loses half
// the time; both halves are cheap, so both are computed and one is kept.
inline float pick(bool first, float a, float b) {
    const uint32_t mask = 0u - static_cast<uint32_t>(first);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float linear(float t) { return t; }
float inQuad(float t) { return t * t; }
float outQuad(float t) { return 1 - (1 - t) * (1 - t); }
float inOutQuad(float t) {
    float u = -2 * t + 2;
    return pick(t < 0.5f, 2 * t * t, 1 - u * u / 2);
}
float inCubic(float t) { return t * t * t; }
float outCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float inOutCubic(float t) {
    float u = -2 * t + 2;
    return pick(t < 0.5f, 4 * t * t * t, 1 - u * u * u / 2);
}
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float outSine(float t) { return std::sin(t * kPi / 2); }
float inOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
// The exponential curves are pinned at their ends: 2^-10 is not quite 0. Powers of two go through
// exp2f and small integer powers are plain products.
float inExpo(float t) { return t <= 0 ? 0 : std::exp2f(10 * t - 10); }
float outExpo(float t) { return t >= 1 ? 1 : 1 - std::exp2f(-10 * t); }
float inOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::exp2f(20 * t - 10) / 2 : (2 - std::exp2f(-20 * t + 10)) / 2;
}
float inBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float outBack(float t) {
    float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float inOutBack(float t) {
    constexpr float c = kBack * 1.525f;
    const float lo = 2 * t, hi = 2 * t - 2;
    return pick(t < 0.5f, (lo * lo * ((c + 1) * 2 * t - c)) / 2, (hi * hi * ((c + 1) * (t * 2 - 2) + c) + 2) / 2);
}
float inBounce(float t) { return 1 - outBounce(1 - t); }
float inOutBounce(float t) { return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2; }
float inElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::exp2f(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float outElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::exp2f(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
}  // namespace

// In the order of Ease.
const easing_detail::Curve easing_detail::kCurves[kCurveCount] = {
    linear,
    inQuad, outQuad, inOutQuad,
    inCubic, outCubic, inOutCubic,
    inSine, outSine, inOutSine,
    inExpo, outExpo, inOutExpo,
    inBack, outBack, inOutBack,
    inBounce, outBounce, inOutBounce,
    inElastic, outElastic,
};

}  // namespace engine
