#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Random.h"

using engine::Random;

namespace {

TEST(Random, SeedingRepeatsTheSequence) {
    Random::seed(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::range(0, 1000));
    Random::seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(0, 1000), a[i]);
}

TEST(Random, IntegerRangesRespectTheirEnds) {
    Random::seed(1);
    bool sawLow = false, sawHigh = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
        int w = Random::rangeInclusive(3, 7);
        ASSERT_GE(w, 3);
        ASSERT_LE(w, 7);
        sawTop |= w == 7;
    }
    EXPECT_TRUE(sawLow && sawHigh && sawTop);
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);
    EXPECT_EQ(Random::rangeInclusive(-3, -3), -3);
}

TEST(Random, FloatRangesAreInclusiveAndUniform) {
    Random::seed(3);
    int buckets[4] = {0, 0, 0, 0};
    for (int i = 0; i < 40000; ++i) {
        float v = Random::range(0.5f, 0.8f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 0.8f);
        ++buckets[std::min(3, static_cast<int>((v - 0.5f) / 0.3f * 4))];
    }
    for (int b : buckets) EXPECT_NEAR(b, 10000, 500);
    EXPECT_EQ(Random::range(2.0f, 2.0f), 2.0f);
    double u = Random::value();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
}

}  // namespace
