#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Easing.h"

using engine::Ease;

namespace {

struct Sample {
    Ease ease;
    float t;
    float expected;
};

class EasingSamples : public testing::TestWithParam<Sample> {};

TEST_P(EasingSamples, MatchesCurve) {
    const Sample& s = GetParam();
    EXPECT_NEAR(engine::ease(s.ease, s.t), s.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingSamples, testing::Values(
    Sample{Ease::Linear, 0.3f, 0.3f},
    Sample{Ease::InQuad, 0.5f, 0.25f},
    Sample{Ease::OutQuad, 0.5f, 0.75f},
    Sample{Ease::InOutQuad, 0.25f, 0.125f},
    Sample{Ease::InOutQuad, 0.75f, 0.875f},
    Sample{Ease::InCubic, 0.5f, 0.125f},
    Sample{Ease::OutCubic, 0.5f, 0.875f},
    Sample{Ease::InOutSine, 0.5f, 0.5f},
    Sample{Ease::OutSine, 0.5f, 0.70711f},
    Sample{Ease::InExpo, 0.5f, 0.03125f},
    Sample{Ease::InExpo, 0.0f, 0.0f},
    Sample{Ease::OutExpo, 0.5f, 0.96875f},
    Sample{Ease::OutExpo, 0.1f, 0.5f},
    Sample{Ease::OutExpo, 1.0f, 1.0f},
    Sample{Ease::InOutExpo, 0.25f, 0.015625f},
    Sample{Ease::InOutExpo, 0.5f, 0.5f},
    Sample{Ease::InBack, 0.5f, -0.0876975f},
    Sample{Ease::OutBack, 0.5f, 1.0876975f},
    Sample{Ease::InOutBack, 0.25f, -0.0996818f},
    Sample{Ease::InOutBack, 0.5f, 0.5f},
    Sample{Ease::OutBounce, 0.2f, 0.3025f},
    Sample{Ease::OutBounce, 0.5f, 0.765625f},
    Sample{Ease::OutBounce, 0.8f, 0.94f},
    Sample{Ease::InBounce, 0.5f, 0.234375f},
    Sample{Ease::OutElastic, 0.5f, 1.015625f},
    // Outside 0..1 the curve holds its end values.
    Sample{Ease::OutBack, 1.5f, 1.0f},
    Sample{Ease::InQuad, -0.5f, 0.0f}));

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(engine::ease(e, 0.0f), 0.0f, 1e-6f) << "curve " << i;
        EXPECT_NEAR(engine::ease(e, 1.0f), 1.0f, 1e-6f) << "curve " << i;
    }
}

TEST(Easing, OutBackOvershootsAndInBackUndershoots) {
    float maxOut = 0, minIn = 0;
    for (int i = 0; i <= 100; ++i) {
        maxOut = std::max(maxOut, engine::ease(Ease::OutBack, i / 100.0f));
        minIn = std::min(minIn, engine::ease(Ease::InBack, i / 100.0f));
    }
    EXPECT_NEAR(maxOut, 1.1f, 0.01f);
    EXPECT_NEAR(minIn, -0.1f, 0.01f);
}

}  // namespace
