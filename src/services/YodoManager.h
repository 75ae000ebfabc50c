#pragma once
// Fallback rewarded-video provider (least form: no video is ever available yet).
#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

class YodoManager : public engine::Component {
public:
    // The single instance, or null.
    static engine::Ref<YodoManager> Inst;

    int64_t rewardChips = 0;  // chips paid for the last completed video
    std::array<int64_t, 10> chipArr{100, 200, 250, 500, 750, 1000, 1500, 2000, 2500, 3000};  // possible payments

    // Whether a rewarded video can be shown now.
    bool isRewardedVideoAvailable() const { return available_; }
    // Shows the available video (nothing when none is available).
    void ShowRewardedVideo();

    void awake() override;
    void onDestroy() override;

protected:
    bool available_ = false;
};
