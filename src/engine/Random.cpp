#include "engine/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

void Random::seed(uint64_t s) { generator().seed(s); }

double Random::value() {
    // 53 random bits → [0, 1)
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(std::uniform_int_distribution<uint64_t>(0, span - 1)(generator())));
}

int Random::rangeInclusive(int a, int b) {
    if (b < a) return a;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(std::uniform_int_distribution<uint64_t>(0, span)(generator())));
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * (static_cast<double>(generator()() >> 11) * 0x1.0p-53 * (1.0 + 0x1.0p-52)));
}

}  // namespace engine
