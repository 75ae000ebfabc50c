#include "bonus/WheelRules.h"

#include <algorithm>
#include <cmath>

namespace wheel_rules {

int32_t anglePerItem(size_t sectors) { return sectors == 0 ? 0 : static_cast<int32_t>(360 / sectors); }

int32_t sectorOfAngle(double angle, size_t sectors) {
    const int32_t width = anglePerItem(sectors);
    if (width == 0 || !(angle >= 0 && angle <= 360)) return 0;
    const double n = std::floor(angle / width);
    if (n * width == angle) return 0;  // exactly on an edge
    if (n < 1 || n >= static_cast<double>(sectors)) return 0;
    return static_cast<int32_t>(n);
}

double normalizeAngle(double angle) {
    if (!std::isfinite(angle)) return 0;
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    return a;
}

SpinPlan spinPlan(int32_t turns, int32_t k, float anglePerItem) {
    SpinPlan p;
    p.time = 4.0f * static_cast<float>(turns);
    p.maxAngle = static_cast<int32_t>(anglePerItem * static_cast<float>(k) + static_cast<float>(turns) * 360.0f);
    return p;
}

float spinCurve(float fraction) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}

float blurOpacity(float progress) {
    const float b = std::fabs(progress);
    if (b <= 0.1f) return 10.0f * b;
    if (b >= 0.9f) return std::min(1.0f, 10.0f * std::fabs(b - 1.0f));
    return 1.0f;
}

double sectorMiddle(size_t n, float anglePerItem) { return 90.0 - anglePerItem * (static_cast<double>(n) + 0.5); }

bool labelNeedsTurning(double angle) {
    const double a = normalizeAngle(angle);
    return a > 90.0 + 1e-6 && a < 270.0 + 1e-6;
}

}  // namespace wheel_rules
