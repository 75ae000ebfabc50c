#pragma once
// Easing curves: pure functions of a normalised time t in [0, 1].
#include <algorithm>

namespace engine {

enum class Ease : unsigned char {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic,
};

namespace easing_detail {
// One function per curve, indexed by Ease, each taking t already clamped to [0, 1]. A table
// rather than a switch: a tween's frame calls one curve through one indirect call, and each curve
// is a leaf function with no stack frame of its own.
using Curve = float (*)(float);
inline constexpr unsigned kCurveCount = static_cast<unsigned>(Ease::OutElastic) + 1;
extern const Curve kCurves[kCurveCount];
}  // namespace easing_detail

// Value of the curve at t (t is clamped to [0, 1]; every curve maps 0→0 and 1→1). A value outside
// the enumeration reads as Linear.
inline float ease(Ease e, float t) {
    const unsigned i = static_cast<unsigned>(e);
    t = std::min(std::max(t, 0.0f), 1.0f);  // what std::clamp gives (NaN included), without its branches
    return i < easing_detail::kCurveCount ? easing_detail::kCurves[i](t) : t;
}

}  // namespace engine
