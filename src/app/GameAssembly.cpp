#include "app/GameAssembly.h"

#include "bonus/BonusArt.h"
#include "bonus/CalendarShift.h"
#include "bonus/FreeRoulleteUI.h"
#include "bonus/HiLoGameScript.h"
#include "bonus/LocalClock.h"
#include "bonus/RouleteUI.h"
#include "bonus/TimerController.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "widgets/AlertUI.h"
#include "widgets/HelpUI.h"
#include "widgets/KeyHelpUI.h"
#include "lobby/LeaderboardUI.h"
#include "lobby/LobbyScenes.h"
#include "widgets/LobbyWidgets.h"
#include "lobby/PlayOnTableUI.h"
#include "lobby/PlayOptionsUI.h"
#include "lobby/PrivateTableUI.h"
#include "lobby/ProfileUI.h"
#include "lobby/StatisticsUI.h"
#include "lobby/RateUs.h"
#include "lobby/SettingUI.h"
#include "progression/LevelManager.h"
#include "progression/LevelUpPopup.h"
#include "progression/QuestManager.h"
#include "progression/QuestPopupUI.h"
#include "services/AnalyticsInit.h"
#include "services/NetworkCheck.h"
#include "lobby/EarnFreeChips.h"
#include "services/FacebookadsManager.h"
#include "services/LeaderboardManager.h"
#include "services/SponsorClip.h"
#include "services/VideoPayout.h"
#include "services/YodoManager.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "widgets/MoreGameUI.h"
#include "widgets/PromotionalUI.h"
#include "table/CoinCollectCell.h"
#include "table/TableScene.h"

namespace {

void registerScenes(engine::SceneManager& scenes) {
    scenes.registerScene("Splash", lobbyscenes::buildSplash);
    scenes.registerScene("Dashboard", lobbyscenes::buildDashboard);
    scenes.registerScene("Playing", tablescene::buildPlaying);
}

// Empty slots (leaderboard, free spin) are filled by the screens'
// owners here; a caller checks a slot before opening it.
void fillScreenTemplates(GS& gs) {
    using engine::Component;
    using engine::Node;
    gs.alertPrefeb = [](Node& p) -> AlertUI& { return AlertUI::Create(p); };
    gs.privatePrefeb = [](Node& p) -> PrivateTableUI& { return PrivateTableUI::Create(p); };
    gs.playonTablePrefeb = [](Node& p) -> PlayOnTableUI& { return PlayOnTableUI::Create(p); };
    gs.profilePrefeb = [](Node& p) -> Component& { return ProfileUI::Create(p); };
    gs.statisticsPrefeb = [](Node& p) -> Component& { return StatisticsUI::Create(p); };
    gs.settingPrefeb = [](Node& p) -> Component& { return SettingUI::Create(p); };
    gs.helpPrefeb = [](Node& p) -> Component& { return HelpUI::Create(p); };
    gs.rateUsPrefeb = [](Node& p) -> Component& { return RateUs::Create(p); };
    gs.rouletePrefeb = [](Node& p) -> Component& { return RouleteUI::Create(p); };
    gs.freeRoulleteprefeb = [](Node& p) -> Component& { return FreeRoulleteUI::Create(p); };
    gs.hiLoPrefeb = [](Node& p) -> Component& { return HiLoGameScript::Create(p); };
    gs.FreeChips = [](Node& p) -> Component& { return EarnFreeChips::Create(p); };
    gs.LevelUpPrefeb = [](Node& p) -> Component& { return LevelUpPopup::create(p); };
    gs.questPopup = [](Node& p, bool daily) -> Component& { return QuestPopupUI::create(p, daily); };
    gs.cardPrefeb = [](Node& p) -> CardCell& { return CardCell::Create(p); };
    gs.coincollectPrefeb = [](Node& p) -> CoinCollectCell& { return CoinCollectCell::Create(p); };
    gs.leaderboardPrefeb = [](Node& p) -> Component& { return LeaderboardUI::Create(p); };
    gs.videoPrefeb = [](Node& p) -> Component& { return SponsorClip::Create(p); };
    gs.keyHelpPrefeb = [](Node& p) -> Component& { return KeyHelpUI::Create(p); };
    gs.playOptionsPrefeb = [](Node& p) -> Component& { return PlayOptionsUI::Create(p); };
    gs.moreGamePrefeb = [](Node& p) -> Component& { return MoreGameUI::Create(p); };
    gs.prompPrefeb = [](Node& p) -> Component& { return PromotionalUI::Create(p); };
}

// While the free-spin screen is open a completed video spins its wheel; otherwise the video
// paid chips and counts for the "Watch video" quests.
void connectVideoPayout(VideoPayout& payout) {
    payout.freeSpinOpen = [] { return FreeRoulleteUI::Inst.get() != nullptr; };
    payout.onFreeSpin.connect([] {
        if (auto* f = FreeRoulleteUI::Inst.get()) f->SpinWeel();
    });
    payout.onChipsPaid.connect([](int64_t) {
        if (auto* q = QuestManager::Inst.get()) q->UpdateQuest(QuestType::WatchVideo, 1, gameMode::Classic);
    });
}

void connectHooks(GS& gs) {
    gs.onSignInRequested.connect([] {
        if (auto* lb = LeaderboardManager::Inst.get()) lb->AuthenticateGplusService();
    });
    if (auto* lb = LeaderboardManager::Inst.get()) {
        lb->localTimeText = [] { return LocalClock::format(LocalClock::now()); };
        // A restored profile is a changed profile: the open lobby refreshes through the state's hook.
        lb->onProfileRestored.connect([] {
            if (auto* g = GS::Inst.get()) g->onProfileChanged();
        });
    }
    if (auto* a = FacebookadsManager::Inst.get()) connectVideoPayout(a->payout);
    if (auto* b = YodoManager::Inst.get()) connectVideoPayout(b->payout);
}

}  // namespace

void assembleGame(engine::Engine& engine, const AssemblyOptions& options) {
    registerGame(engine);
    startGame(engine, options);
}

void registerGame(engine::Engine& engine) {
    registerScenes(engine.scenes());
    lobbyui::registerSprites();
    BonusArt::registerSprites();
}

void startGame(engine::Engine& engine, const AssemblyOptions& options) {
    // Every date rule reads the one local clock; development runs may move it by whole days.
    LocalClock::setOffsetDays(calendar_shift::offsetDays(engine::Settings::current()));

    // Long-lived components, in the order they start.
    GS& gs = GS::ensure();
    AnalyticsInit::ensure();
    NetworkCheck::ensure();
    LeaderboardManager::ensure();
    LevelManager::ensure();
    QuestManager::ensure();
    if (options.collectTimer) TimerController::Ensure();
    if (options.rewardedVideos) {
        FacebookadsManager::ensure();
        YodoManager::ensure();
    }

    KeyHelpHotkey::ensure();

    fillScreenTemplates(gs);
    connectHooks(gs);
}

std::string defaultSceneName() { return "Splash"; }
