#pragma once
// Chip arithmetic that saturates instead of overflowing: stored values and endlessly growing
// tables must never wrap round.
#include <cstdint>
#include <limits>

namespace chip_math {

inline int64_t clamp128(__int128 v) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    return v > hi ? hi : (v < lo ? lo : static_cast<int64_t>(v));
}
// a + b, held at the int64 limits.
inline int64_t add(int64_t a, int64_t b) { return clamp128(static_cast<__int128>(a) + b); }
// A balance after adding `delta`: never below 0 (a charge larger than the balance empties it).
inline int64_t addToBalance(int64_t balance, int64_t delta) {
    const int64_t v = add(balance, delta);
    return v < 0 ? 0 : v;
}
// Whether `balance` pays a stake of `boot` (a stake is always positive).
inline bool canPay(int64_t balance, int64_t boot) { return boot > 0 && balance >= boot; }
// a + a × percent / 100 (truncated), held at the int64 limits.
inline int64_t grow(int64_t a, int64_t percent) {
    return clamp128(static_cast<__int128>(a) + static_cast<__int128>(a) * percent / 100);
}
// a × 100 / b truncated; 0 when b is 0.
inline int64_t percent(int64_t a, int64_t b) {
    return b == 0 ? 0 : clamp128(static_cast<__int128>(a) * 100 / b);
}

}  // namespace chip_math
