#pragma once
// The one global random generator. The game never seeds it; tests and --seed do.
#include <array>
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(uint64_t s);
    // Seeds from 256 bits (a fair deal's seed): all 32 bytes go through one seed sequence.
    static void seed(const std::array<uint8_t, 32>& bytes);
    // Uniform fraction, 0 <= u < 1.
    static double value();
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform integer with both ends included.
    static int rangeInclusive(int a, int b);
    // Uniform float with both ends included.
    static float range(float minInclusive, float maxInclusive);
    static std::mt19937_64& generator();
};

}  // namespace engine
