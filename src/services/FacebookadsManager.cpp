#include "services/FacebookadsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Settings.h"
#include "services/LocalVideoProvider.h"
#include "services/VideoRewards.h"
#include "state/GS.h"
#include "state/SettingKeys.h"

engine::Ref<FacebookadsManager> FacebookadsManager::Inst;

FacebookadsManager& FacebookadsManager::ensure() {
    if (auto* m = Inst.get()) return *m;
    auto& node = engine::app().sceneRoot().createChild("FacebookadsManager");
    return node.addComponent<FacebookadsManager>();
}

void FacebookadsManager::awake() {
    Inst = ref<FacebookadsManager>();
    node().dontDestroyOnLoad();
    const engine::Settings& settings = engine::Settings::current();
    YOUR_REWARDED_PLACEMENT_ID = settings.get(setting::kAdsPlacement);
    isTesting = settings.getBool(setting::kAdsTesting);
    LocalVideoConfig config = LocalVideoConfig::fromSettings(settings, "a", {});
    config.testMode = isTesting;
    auto& provider = node().addComponent<LocalVideoProvider>("a", config);
    provider.setListener([self = ref<FacebookadsManager>()](const VideoEvent& e) {
        if (auto* m = self.get()) m->onEvent(e);
    });
    provider_ = provider.ref<LocalVideoProvider>();
}

void FacebookadsManager::start() { LoadRewardedVideo(); }

void FacebookadsManager::onDestroy() {
    if (!Inst.get()) Inst.reset();
}

void FacebookadsManager::LoadRewardedVideo() {
    engine::log::debug("rewarded video (network): requesting a video for placement '{}'", YOUR_REWARDED_PLACEMENT_ID);
    isRewardVideoLoaded = false;
    if (auto* p = provider_.get()) p->load();
}

void FacebookadsManager::ShowRewardedVideo() {
    if (!GS::internetAvail()) return;
    if (!isRewardVideoLoaded) {
        LoadRewardedVideo();
        GS::ShowToastMsg("Ad is not available now, please wait..", 2);
        return;
    }
    isVideoCompleted = false;
    isRewardVideoLoaded = false;
    LocalVideoProvider* p = provider_.get();
    uint64_t serial = p ? p->show() : 0;
    if (serial) {
        show_.begin(serial);
    } else {
        // The provider had nothing after all: ask again rather than stay without a video.
        LoadRewardedVideo();
    }
}

void FacebookadsManager::RewardAlert() {
    if (GS* gs = GS::Inst.get()) startCoroutine(gs->ShowCustomToastMessage(rewardChips, 2));
}

void FacebookadsManager::onEvent(const VideoEvent& e) {
    using Kind = VideoEvent::Kind;
    switch (e.kind) {
        case Kind::Loaded: OnRewardedVideoLoaded(); break;
        case Kind::FailedToLoad: OnRewardedVideoFailed(e.error); break;
        case Kind::Shown: OnRewardedVideoImpression(); break;
        case Kind::Clicked: OnRewardedVideoClicked(); break;
        case Kind::Completed: OnRewardedVideoComplete(e.show); break;
        case Kind::Closed: OnRewardedVideoClosed(e.show); break;
        case Kind::ScreenDestroyed: OnRewardedVideoDestroyed(e.show); break;
        case Kind::ShowFailed: engine::log::debug("rewarded video (network): show failed: {}", e.error); break;
    }
}

void FacebookadsManager::OnRewardedVideoLoaded() {
    engine::log::debug("rewarded video (network): loaded");
    isRewardVideoLoaded = true;
}

void FacebookadsManager::OnRewardedVideoFailed(const std::string& error) {
    engine::log::debug("rewarded video (network): failed to load: {}", error);
}

void FacebookadsManager::OnRewardedVideoImpression() { engine::log::debug("rewarded video (network): impression"); }

void FacebookadsManager::OnRewardedVideoClicked() { engine::log::debug("rewarded video (network): clicked"); }

void FacebookadsManager::OnRewardedVideoComplete(uint64_t serial) {
    if (!show_.complete(serial)) {
        engine::log::debug("rewarded video (network): completion of video {} ignored (none on screen)", serial);
        return;
    }
    isVideoCompleted = true;
    GS::FabricCustomeEvents("RewardsVideo");
    if (auto chips = payout.pay([] { return int64_t{videoreward::drawNetworkChips()}; })) {
        rewardChips = static_cast<int32_t>(*chips);
        RewardAlert();
    }
    LoadRewardedVideo();
}

void FacebookadsManager::OnRewardedVideoClosed(uint64_t serial) {
    engine::log::debug("rewarded video (network): closed");
    if (show_.close(serial) == RewardedShow::Close::Early) LoadRewardedVideo();
}

void FacebookadsManager::OnRewardedVideoDestroyed(uint64_t serial) {
    engine::log::debug("rewarded video (network): screen destroyed without a close");
    // Nothing is paid; the next video is asked for as after an early close, or the network
    // would stay without a video for the rest of the run.
    if (show_.screenDestroyed(serial)) LoadRewardedVideo();
}
