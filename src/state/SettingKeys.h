#pragma once
// The keys of the deployment settings (engine::Settings) that the game and its backends read.
// Unset keys leave the service or link off.

namespace setting {
inline constexpr const char* kPromoHost = "promo.host";            // cross-promotion service base URL
inline constexpr const char* kPromoToken = "promo.token";          // its access token (secret)
inline constexpr const char* kDeveloperPage = "store.developerPage";  // the maker's page in the store
inline constexpr const char* kStoreUrl = "store.gameUrl";          // this game's store page (rate, share)
inline constexpr const char* kLeaderboardId = "leaderboard.id";    // the chip leaderboard's id
inline constexpr const char* kProbeUrl = "probe.url";              // connectivity probe base address
inline constexpr const char* kNetworkReachable = "network.reachable";  // auto | yes | no
inline constexpr const char* kCloudEnabled = "cloud.enabled";      // false: no play-games service here
inline constexpr const char* kCloudDir = "cloud.dir";              // the play-games cloud folder
inline constexpr const char* kCloudLeaderboards = "cloud.leaderboards";  // its leaderboard folder
inline constexpr const char* kCloudPlayer = "cloud.player";        // the name shown on leaderboards
inline constexpr const char* kAdsTesting = "ads.testing";          // rewarded-video test mode
inline constexpr const char* kAdsVideoSeconds = "ads.videoSeconds";  // length of a rewarded video
inline constexpr const char* kAdsPlacement = "ads.a.placement";    // the ad network's placement
// The local video providers' own keys are ads.<provider>.fill, .loadMin and .loadMax.
}  // namespace setting
