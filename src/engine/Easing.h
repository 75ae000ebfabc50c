#pragma once
// Easing curves: pure functions of a normalised time t in [0, 1].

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

// Value of the curve at t (t is clamped to [0, 1]; every curve maps 0→0 and 1→1).
float ease(Ease e, float t);

}  // namespace engine
