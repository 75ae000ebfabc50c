#pragma once
// The ad network's rewarded videos, tried first by every video offer. One instance lives for the
// whole run. It asks its provider for a video at start and again after every video, shows it on
// request, and pays a completed video once: a free spin while the free-spin screen is open,
// otherwise 100 to 2999 chips with a toast 2 s later.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/RewardedShow.h"
#include "services/VideoPayout.h"
#include "services/VideoProvider.h"

class LocalVideoProvider;

class FacebookadsManager : public engine::Component {
public:
    // The single instance, or null.
    static engine::Ref<FacebookadsManager> Inst;

    std::string YOUR_REWARDED_PLACEMENT_ID;  // placement of the rewarded video (setting ads.a.placement)
    bool isTesting = false;                  // test videos (setting ads.testing)
    bool isRewardVideoLoaded = false;        // a video is loaded and ready to show
    bool isVideoCompleted = false;           // the video shown was watched to the end
    int32_t rewardChips = 0;                 // chips paid for the last completed video
    VideoPayout payout;                      // where a completed video's reward goes

    // Creates the instance and its provider on their own surviving node when none exists.
    static FacebookadsManager& ensure();

    // Asks the provider for the next video (a request still running is replaced).
    void LoadRewardedVideo();
    // Shows the loaded video; without one, asks for one and says so; without network, nothing.
    void ShowRewardedVideo();
    // Toasts the payment 2 s of real time later.
    void RewardAlert();

    // The provider's notifications, one handler each.
    void OnRewardedVideoLoaded();
    void OnRewardedVideoFailed(const std::string& error);
    void OnRewardedVideoImpression();
    void OnRewardedVideoClicked();
    void OnRewardedVideoComplete(uint64_t show);
    void OnRewardedVideoClosed(uint64_t show);
    void OnRewardedVideoDestroyed(uint64_t show);

    // The provider videos come from.
    LocalVideoProvider* provider() const { return provider_.get(); }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void onEvent(const VideoEvent& e);
    engine::Ref<LocalVideoProvider> provider_;
    RewardedShow show_;
};
