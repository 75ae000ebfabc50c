#pragma once
// First rewarded-video provider (least form: no video is ever loaded yet).
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class FacebookadsManager : public engine::Component {
public:
    // The single instance, or null.
    static engine::Ref<FacebookadsManager> Inst;

    std::string YOUR_REWARDED_PLACEMENT_ID;  // placement of the rewarded video (a setting)
    bool isRewardVideoLoaded = false;        // a video is loaded and ready to show
    bool isVideoCompleted = false;           // the video shown was watched to the end
    int32_t rewardChips = 0;                 // chips paid for the last completed video

    // Shows the loaded video (nothing when none is loaded).
    void ShowRewardedVideo();

    void awake() override;
    void onDestroy() override;
};
