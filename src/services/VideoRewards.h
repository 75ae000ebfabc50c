#pragma once
// The arithmetic of rewarded videos: which provider plays, what a completed video pays, and where
// the reward goes. Pure functions of their inputs and the global random generator.
#include <array>
#include <cstdint>

namespace videoreward {

// The provider a video offer plays from: the ad network first, the mediation service as fallback.
enum class Source { Network, Mediation, None };
Source chooseSource(bool networkLoaded, bool mediationReady);

// What a completed video gives: a free spin while the free-spin screen is open, else chips.
enum class Reward { FreeSpin, Chips };
Reward rewardFor(bool freeSpinOpen);

// Lowest and highest chips (both paid) a completed ad-network video draws from.
inline constexpr int32_t kNetworkMinChips = 100;
inline constexpr int32_t kNetworkMaxChips = 2999;
// A uniform draw from kNetworkMinChips to kNetworkMaxChips, both included.
int32_t drawNetworkChips();
// One of `amounts`, each equally likely.
int64_t drawMediationChips(const std::array<int64_t, 10>& amounts);

}  // namespace videoreward
