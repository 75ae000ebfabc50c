#include "engine/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

void Random::seed(uint64_t s) { generator().seed(s); }

void Random::seed(const std::array<uint8_t, 32>& bytes) {
    std::array<uint32_t, 8> words{};
    for (size_t i = 0; i < bytes.size(); ++i) words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    std::seed_seq seq(words.begin(), words.end());
    generator().seed(seq);
}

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
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // k / 2^53 with k uniform over 0..2^53: every step of the grid is equally likely and both
    // ends can come out.
    constexpr uint64_t kSteps = uint64_t{1} << 53;
    double u = static_cast<double>(std::uniform_int_distribution<uint64_t>(0, kSteps)(generator())) / static_cast<double>(kSteps);
    double v = static_cast<double>(minInclusive) + (static_cast<double>(maxInclusive) - minInclusive) * u;
    return std::clamp(static_cast<float>(v), minInclusive, maxInclusive);
}

}  // namespace engine
