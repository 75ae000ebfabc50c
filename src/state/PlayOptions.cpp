#include "state/PlayOptions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Prefs.h"

namespace {
constexpr const char* kFourColour = "fourColourDeck";
constexpr const char* kLargeCards = "largeCards";
constexpr const char* kReducedMotion = "reducedMotion";
constexpr const char* kSpeed = "animationSpeed";

size_t nearestSpeed(int percent) {
    size_t best = 0;
    for (size_t i = 1; i < PlayOptions::kSpeeds.size(); ++i)
        if (std::abs(PlayOptions::kSpeeds[i] - percent) < std::abs(PlayOptions::kSpeeds[best] - percent)) best = i;
    return best;
}
}  // namespace

int PlayOptions::stepSpeed(int percent, int step) {
    const int i = static_cast<int>(nearestSpeed(percent)) + (step > 0 ? 1 : step < 0 ? -1 : 0);
    return kSpeeds[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(kSpeeds.size()) - 1))];
}

const char* PlayOptions::speedLabel(int percent) {
    static constexpr std::array<const char*, kSpeeds.size()> kLabels{"0.5x", "0.75x", "1x", "1.5x", "2x", "3x"};
    return kLabels[nearestSpeed(percent)];
}

PlayOptions PlayOptions::load(const engine::Prefs& prefs) {
    PlayOptions o;
    o.fourColourDeck = prefs.getInt(kFourColour, 0) == 1;
    o.largeCards = prefs.getInt(kLargeCards, 0) == 1;
    o.reducedMotion = prefs.getInt(kReducedMotion, 0) == 1;
    o.speedPercent = kSpeeds[nearestSpeed(prefs.getInt(kSpeed, 100))];
    return o;
}

void PlayOptions::store(engine::Prefs& prefs) const {
    prefs.setInt(kFourColour, fourColourDeck ? 1 : 0);
    prefs.setInt(kLargeCards, largeCards ? 1 : 0);
    prefs.setInt(kReducedMotion, reducedMotion ? 1 : 0);
    prefs.setInt(kSpeed, speedPercent);
}
