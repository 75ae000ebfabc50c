#pragma once
// The prize wheel's arithmetic: the prizes, the sector an angle points at, the drawn spin's length
// and end angle, and the spin's progress curve.
#include <array>
#include <cstddef>
#include <cstdint>

namespace wheel_rules {

// The prize of each sector in order of increasing angle: small and large prizes alternate so the
// wheel reads as a wheel, not a scale.
inline constexpr std::array<int32_t, 12> kPrizes = {500,  5000, 1000, 7500, 1500, 10000,
                                                    2000, 6000, 2500, 4000, 3000, 8000};
// Full turns a spin makes: drawn from this range, both ends included.
inline constexpr int32_t kMinTurns = 20, kMaxTurns = 24;

// Degrees per sector: 360 divided by the number of sectors in whole numbers; 0 without sectors.
int32_t anglePerItem(size_t sectors);
// The sector of a wheel angle in degrees (0 up to 360): sector n when it lies strictly between
// n and n + 1 sector widths; the first sector's range, every exact sector edge and anything that
// is not an angle of a real sector (outside 0..360, not a number, a remainder beyond the last
// whole sector) give sector 0. Never an index past the list.
int32_t sectorOfAngle(double angle, size_t sectors);
// An angle taken to 0 up to 360 degrees.
double normalizeAngle(double angle);
// The angle of sector n's middle on the wheel disc, in degrees counter-clockwise from the right:
// sector 0 starts at the top and the sectors follow clockwise.
double sectorMiddle(size_t n, float anglePerItem);
// Whether a label laid along a radius, its text running at `angle` degrees on screen (0 to the
// right, counter-clockwise), must be turned half a turn to read upright: it would otherwise point
// left (upside down) or straight down. Turned, it reads from the rim toward the centre.
bool labelNeedsTurning(double angle);

struct SpinPlan {
    float time = 0;        // progress units the spin lasts (4 per turn)
    int32_t maxAngle = 0;  // degrees the wheel turns in all
};
// The spin for `turns` full turns ending at the edge of sector `k`.
SpinPlan spinPlan(int32_t turns, int32_t k, float anglePerItem);

// The spin's progress for an elapsed fraction 0..1: starts at 0, ends at 1, fast at first and
// slowing to a stop (out-cubic). Fractions outside 0..1 are clamped.
float spinCurve(float fraction);
// Opacity of the motion-blur overlay at a progress value: rises over the first tenth, stays up,
// fades over the last tenth.
float blurOpacity(float progress);

}  // namespace wheel_rules
