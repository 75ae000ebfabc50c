#include "services/VideoRewards.h"

#include "engine/Random.h"

namespace videoreward {

Source chooseSource(bool networkLoaded, bool mediationReady) {
    if (networkLoaded) return Source::Network;
    if (mediationReady) return Source::Mediation;
    return Source::None;
}

Reward rewardFor(bool freeSpinOpen) { return freeSpinOpen ? Reward::FreeSpin : Reward::Chips; }

int32_t drawNetworkChips() { return engine::Random::rangeInclusive(kNetworkMinChips, kNetworkMaxChips); }

int64_t drawMediationChips(const std::array<int64_t, 10>& amounts) {
    return amounts[static_cast<size_t>(engine::Random::range(0, static_cast<int>(amounts.size())))];
}

}  // namespace videoreward
