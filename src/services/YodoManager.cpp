#include "services/YodoManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Settings.h"
#include "services/LocalVideoProvider.h"
#include "services/VideoRewards.h"
#include "state/GS.h"
#include "state/SettingKeys.h"

engine::Ref<YodoManager> YodoManager::Inst;

namespace {
const char* kindName(YodoManager::EventKind k) {
    switch (k) {
        case YodoManager::EventKind::Close: return "close";
        case YodoManager::EventKind::Finish: return "finish";
        case YodoManager::EventKind::Click: return "click";
        case YodoManager::EventKind::ShowSuccess: return "show success";
        case YodoManager::EventKind::ShowFailure: return "show failure";
        case YodoManager::EventKind::Other: break;
    }
    return "other";
}
}  // namespace

YodoManager::EventKind YodoManager::KindOf(VideoEvent::Kind kind) {
    switch (kind) {
        case VideoEvent::Kind::Closed: return EventKind::Close;
        case VideoEvent::Kind::Completed: return EventKind::Finish;
        case VideoEvent::Kind::Clicked: return EventKind::Click;
        case VideoEvent::Kind::Shown: return EventKind::ShowSuccess;
        case VideoEvent::Kind::ShowFailed: return EventKind::ShowFailure;
        default: return EventKind::Other;
    }
}

YodoManager& YodoManager::ensure() {
    if (auto* m = Inst.get()) return *m;
    auto& node = engine::app().sceneRoot().createChild("YodoManager");
    return node.addComponent<YodoManager>();
}

void YodoManager::awake() {
    Inst = ref<YodoManager>();
    node().dontDestroyOnLoad();
    const engine::Settings& settings = engine::Settings::current();
    LocalVideoConfig defaults;
    defaults.keepsOwnCache = true;
    LocalVideoConfig config = LocalVideoConfig::fromSettings(settings, "b", defaults);
    config.testMode = settings.getBool(setting::kAdsTesting);
    auto& provider = node().addComponent<LocalVideoProvider>("b", config);
    provider.setListener([self = ref<YodoManager>()](const VideoEvent& e) {
        if (auto* m = self.get()) m->OnYodoEvent(KindOf(e.kind), e.error, e.show);
    });
    provider_ = provider.ref<LocalVideoProvider>();
}

void YodoManager::start() {
    // The local service needs no consent or key; its own cache starts loading with its provider.
    engine::log::debug("rewarded video (mediation): logging on, consent granted, not under age, no do-not-sell; started");
}

void YodoManager::onDestroy() {
    if (!Inst.get()) Inst.reset();
}

bool YodoManager::isRewardAvailable() const {
    auto* p = provider_.get();
    return p && p->isReady();
}

void YodoManager::showRewardVideo() {
    LocalVideoProvider* p = provider_.get();
    if (!p || !p->isReady()) {
        engine::log::debug("rewarded video (mediation): no video ready");
        return;
    }
    if (uint64_t serial = p->show()) show_.begin(serial);
}

void YodoManager::RewardAlert() {
    if (GS* gs = GS::Inst.get()) startCoroutine(gs->ShowCustomToastMessage(rewardChips, 2));
}

void YodoManager::OnYodoEvent(EventKind kind, const std::string& error, uint64_t serial) {
    engine::log::debug("rewarded video (mediation): event {} '{}'", kindName(kind), error);
    switch (kind) {
        case EventKind::Close:
            show_.close(serial);
            break;
        case EventKind::Finish: {
            if (!show_.complete(serial)) break;  // a repeat, or no video of ours on screen
            GS::FabricCustomeEvents("Tonk_Yodo_RewardsVideo_Finished");
            const auto& amounts = chipArr;
            if (auto chips = payout.pay([&amounts] { return videoreward::drawMediationChips(amounts); })) {
                rewardChips = *chips;
                RewardAlert();
            }
            break;
        }
        case EventKind::Click: GS::FabricCustomeEvents("Tonk_Yodo_RewardsVideo_Click"); break;
        case EventKind::ShowSuccess: GS::FabricCustomeEvents("Tonk_Yodo_RewardsVideo_Shown"); break;
        case EventKind::ShowFailure: break;  // logged above with its error
        case EventKind::Other: break;
    }
}
