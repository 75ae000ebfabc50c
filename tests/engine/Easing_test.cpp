#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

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

// Every curve against its textbook formula, worked in double, across the whole range: both halves
// of the two-part curves and the points just either side of the middle.
TEST(Easing, EveryCurveFollowsItsFormula) {
    constexpr double pi = 3.14159265358979323846, c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * pi / 3;
    auto outBounce = [](double x) {
        constexpr double n = 7.5625, d = 2.75;
        if (x < 1 / d) return n * x * x;
        if (x < 2 / d) return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
        if (x < 2.5 / d) return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
        return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
    };
    const std::function<double(double)> formula[] = {
        [](double x) { return x; },
        [](double x) { return x * x; },
        [](double x) { return 1 - (1 - x) * (1 - x); },
        [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; },
        [](double x) { return x * x * x; },
        [](double x) { return 1 - std::pow(1 - x, 3); },
        [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; },
        [=](double x) { return 1 - std::cos(x * pi / 2); },
        [=](double x) { return std::sin(x * pi / 2); },
        [=](double x) { return -(std::cos(pi * x) - 1) / 2; },
        [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); },
        [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); },
        [](double x) {
            if (x == 0 || x == 1) return x;
            return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
        },
        [=](double x) { return c3 * x * x * x - c1 * x * x; },
        [=](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); },
        [=](double x) {
            return x < 0.5 ? std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2) / 2
                           : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
        },
        [=](double x) { return 1 - outBounce(1 - x); },
        outBounce,
        [=](double x) { return x < 0.5 ? (1 - outBounce(1 - 2 * x)) / 2 : (1 + outBounce(2 * x - 1)) / 2; },
        [=](double x) {
            if (x == 0 || x == 1) return x;
            return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
        },
        [=](double x) {
            if (x == 0 || x == 1) return x;
            return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
        },
    };
    static_assert(std::size(formula) == static_cast<size_t>(Ease::OutElastic) + 1);
    const float points[] = {0.0f, 0.05f, 0.1f, 0.2f, 0.25f, 0.3f, 0.4f, 0.45f, 0.49f, 0.4999f, 0.5f,
                            0.5001f, 0.51f, 0.55f, 0.6f, 0.7f, 0.75f, 0.8f, 0.9f, 0.95f, 1.0f};
    for (size_t i = 0; i < std::size(formula); ++i)
        for (float t : points)
            EXPECT_NEAR(engine::ease(static_cast<Ease>(i), t), formula[i](t), 2e-5) << "curve " << i << " at " << t;
}

TEST(Easing, OutsideTheRangeTheEndsHoldAndNotANumberStaysOne) {
    for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(engine::ease(e, -3.0f), engine::ease(e, 0.0f)) << "curve " << i;
        EXPECT_EQ(engine::ease(e, 7.0f), engine::ease(e, 1.0f)) << "curve " << i;
    }
    EXPECT_TRUE(std::isnan(engine::ease(Ease::InOutBack, std::numeric_limits<float>::quiet_NaN())));
    // A value that names no curve (a corrupt setting, say) reads as the straight line.
    EXPECT_EQ(engine::ease(static_cast<Ease>(200), 0.3f), 0.3f);
}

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
