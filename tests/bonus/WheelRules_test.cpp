// The prize wheel's arithmetic: sectors of angles, the drawn spin's length and angle, the curve.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "bonus/WheelRules.h"

using namespace wheel_rules;

TEST(WheelRules, SectorOfAnAngleAtAndAroundTheEdges) {
    struct Case { double angle; int32_t sector; };
    const Case cases[] = {
        {0, 0},      {15, 0},      {29.9, 0},   {30, 0},     {30.5, 1},  {59.99, 1}, {60, 0},
        {60.01, 2},  {90, 0},      {300, 0},    {330, 0},    {330.1, 11}, {359.9, 11}, {360, 0},
        {-0.1, 0},   {360.5, 0},   {NAN, 0},    {INFINITY, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sectorOfAngle(c.angle, kPrizes.size()), c.sector) << c.angle;
}

TEST(WheelRules, SectorNeverIndexesPastTheList) {
    // 7 sectors of 51 degrees leave 3 degrees beyond the last whole sector.
    struct Case { size_t sectors; double angle; int32_t sector; };
    const Case cases[] = {{7, 357.5, 0}, {7, 356.9, 6}, {1, 200, 0}, {0, 200, 0}, {5, 359, 4}, {13, 359.9, 0}};
    for (const Case& c : cases) {
        const int32_t s = sectorOfAngle(c.angle, c.sectors);
        EXPECT_EQ(s, c.sector) << c.sectors << " sectors at " << c.angle;
        if (c.sectors > 0) {
            EXPECT_LT(s, static_cast<int32_t>(c.sectors));
        }
    }
    for (size_t n = 1; n <= 40; ++n)
        for (double a = 0; a <= 360; a += 0.25) ASSERT_LT(sectorOfAngle(a, n), static_cast<int32_t>(n)) << n << " " << a;
}

TEST(WheelRules, SpinLengthAndAngleForTheExtremeDraws) {
    struct Case { int32_t turns, k; float time; int32_t maxAngle; };
    const Case cases[] = {{20, 0, 80, 7200}, {24, 11, 96, 8970}, {20, 11, 80, 7530}, {24, 0, 96, 8640}};
    for (const Case& c : cases) {
        const SpinPlan p = spinPlan(c.turns, c.k, static_cast<float>(anglePerItem(kPrizes.size())));
        EXPECT_FLOAT_EQ(p.time, c.time);
        EXPECT_EQ(p.maxAngle, c.maxAngle);
    }
    EXPECT_EQ(anglePerItem(12), 30);
    EXPECT_EQ(anglePerItem(7), 51);
    EXPECT_EQ(anglePerItem(0), 0);
}

TEST(WheelRules, CurveRunsFromZeroToOneAndNeverTurnsBack) {
    EXPECT_FLOAT_EQ(spinCurve(0), 0);
    EXPECT_FLOAT_EQ(spinCurve(1), 1);
    EXPECT_FLOAT_EQ(spinCurve(-2), 0);
    EXPECT_FLOAT_EQ(spinCurve(3), 1);
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
        const float v = spinCurve(i / 100.0f);
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_GT(spinCurve(0.5f), 0.5f);  // fast at first, slow at the end
}

TEST(WheelRules, BlurRisesAndFadesWithTheProgress) {
    struct Case { float progress, blur; };
    const Case cases[] = {{0, 0}, {0.05f, 0.5f}, {0.1f, 1}, {0.5f, 1}, {0.9f, 1}, {0.95f, 0.5f}, {1, 0}};
    for (const Case& c : cases) EXPECT_NEAR(blurOpacity(c.progress), c.blur, 1e-4f) << c.progress;
}

TEST(WheelRules, PrizesAreTwelveDistinctPositiveAmounts) {
    std::set<int32_t> distinct(kPrizes.begin(), kPrizes.end());
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_GT(*distinct.begin(), 0);
}

TEST(WheelRules, NormalisedAnglesLieInOneTurn) {
    struct Case { double angle, normal; };
    const Case cases[] = {{0, 0}, {8970, 330}, {-15, 345}, {720, 0}, {359.5, 359.5}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_NEAR(normalizeAngle(c.angle), c.normal, 1e-9) << c.angle;
}

// Labels along a radius read upright: those whose text would run leftward or straight down turn.
TEST(WheelRules, LabelsTurnWhereTheyWouldReadUpsideDown) {
    struct Case { double angle; bool turned; };
    const Case cases[] = {{0, false},   {60, false},  {90, false},   {90.5, true}, {180, true},
                          {269.5, true}, {270, true},  {270.5, false}, {330, false}, {-90, true},
                          {-60, false}, {450, false}, {-240, true}, {-300, false}};
    for (const Case& c : cases) EXPECT_EQ(wheel_rules::labelNeedsTurning(c.angle), c.turned) << c.angle;
}
