#pragma once
// The mediation service's rewarded videos, the fallback of every video offer. One instance lives
// for the whole run; its provider keeps its own video ready. A finished video pays once: a free
// spin while the free-spin screen is open, otherwise one of chipArr with a toast 2 s later.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/RewardedShow.h"
#include "services/VideoPayout.h"
#include "services/VideoProvider.h"

class LocalVideoProvider;

class YodoManager : public engine::Component {
public:
    // The kinds of the mediation service's one event callback.
    enum class EventKind { Close, Finish, Click, ShowSuccess, ShowFailure, Other };
    // The kind a provider event reaches this manager as.
    static EventKind KindOf(VideoEvent::Kind kind);

    // The single instance, or null.
    static engine::Ref<YodoManager> Inst;

    int64_t rewardChips = 0;  // chips paid for the last completed video
    std::array<int64_t, 10> chipArr{100, 200, 250, 500, 750, 1000, 1500, 2000, 2500, 3000};  // possible payments
    VideoPayout payout;       // where a finished video's reward goes

    // Creates the instance and its provider on their own surviving node when none exists.
    static YodoManager& ensure();

    // Whether a video is ready to show.
    bool isRewardAvailable() const;
    // Shows the ready video; without one, only a debug-log line.
    void showRewardVideo();
    // Toasts the payment 2 s of real time later.
    void RewardAlert();
    // The service's event callback: `show` is the video it belongs to.
    void OnYodoEvent(EventKind kind, const std::string& error, uint64_t show);

    // The provider videos come from.
    LocalVideoProvider* provider() const { return provider_.get(); }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Ref<LocalVideoProvider> provider_;
    RewardedShow show_;
};
