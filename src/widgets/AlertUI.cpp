#include "widgets/AlertUI.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "widgets/PopupScreen.h"
#include "widgets/Preloader.h"
#include "services/LeaderboardManager.h"
#include "services/RewardedVideoOffer.h"
#include "state/GS.h"

namespace {

struct SlotLook {
    const char* command;
    const char* label;
    const char* sprite;
};

// The template's row: the prompts need slots 0-2, 5-8 and 11; 3, 4, 9 and 10 carry the remaining
// commands so that every command has a button, though no caller shows them.
constexpr std::array<SlotLook, AlertUI::kSlotCount> kSlots = {{
    {"exit", "Exit", LobbyArt::kButtonRed},
    {"no", "No", LobbyArt::kButtonBlue},
    {"no", "OK", LobbyArt::kButtonGreen},
    {"continue", "Continue", LobbyArt::kButtonGreen},
    {"freechip", "Free Chips", LobbyArt::kButtonGreen},
    {"gcancel", "Later", LobbyArt::kButtonRed},
    {"gsign", "Sign In", LobbyArt::kButtonGreen},
    {"no", "Cancel", LobbyArt::kButtonRed},
    {"gsign", "Sign In", LobbyArt::kButtonGreen},
    {"no", "Close", LobbyArt::kButtonBlue},
    {"no", "Close", LobbyArt::kButtonBlue},
    {"watch", "Watch", LobbyArt::kButtonGreen},
}};

const char* const kNoNetwork = "Please check your internet connection!";

}  // namespace

const std::array<const char*, AlertUI::kSlotCount>& AlertUI::SlotCommands() {
    static const std::array<const char*, kSlotCount> commands = [] {
        std::array<const char*, kSlotCount> c{};
        for (int i = 0; i < kSlotCount; ++i) c[i] = kSlots[i].command;
        return c;
    }();
    return commands;
}

AlertUI& AlertUI::Create(engine::Node& parent) {
    lobbyui::registerSprites();
    engine::Node& root = parent.createChild("AlertUI");
    root.setSize({1280, 720});
    root.setAsLastSibling();
    auto& alert = root.addComponent<AlertUI>();

    // The dim backdrop also swallows taps meant for the screen underneath.
    auto& dim = lobbyui::image(root, "BlurBG", "", {1280, 720}, {0, 0, 0}, engine::Color{0, 0, 0, 1});
    auto& group = dim.node().addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    alert._blurBG = group.ref<engine::CanvasGroup>();

    auto& panel = lobbyui::image(root, "Rect", LobbyArt::kPopupPanel, {680, 420}, {0, 0, 0});
    panel.node().setLocalScale(engine::Vec3::zero());
    alert._rect = panel.node().ref();

    lobbyui::image(panel.node(), "TitleBar", LobbyArt::kPopupTitleBar, {420, 64}, {0, 178, 0});
    auto& title = lobbyui::text(panel.node(), "Title", "", 34, {400, 56}, {0, 178, 0});
    title.bold = true;
    alert.Title = title.ref<engine::Text>();
    auto& msg = lobbyui::text(panel.node(), "Msg", "", 28, {600, 200}, {0, 30, 0}, lobbyui::kPanelInk);
    msg.wrap = true;
    alert.Msg = msg.ref<engine::Text>();

    auto& reward = lobbyui::image(panel.node(), "RewardImg", LobbyArt::kChipIcon, {72, 72}, {0, 30, 0});
    reward.node().setActive(false);
    alert._rewardImgObj = reward.node().ref();

    engine::Node& row = panel.node().createChild("Buttons");
    row.setSize({640, 70});
    row.setLocalPosition({0, -140, 0});
    auto& layout = row.addComponent<engine::LayoutGroup>();
    layout.spacing = 28;
    auto self = alert.ref<AlertUI>();
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotLook& look = kSlots[i];
        std::string command = look.command;
        auto& b = lobbyui::button(row, "Slot" + std::to_string(i), look.sprite, look.label, {180, 64}, {0, 0, 0},
                                  [self, command] {
                                      if (auto* a = self.get()) a->OnAlertBtnClick(command);
                                  });
        b.node().setActive(false);
        alert.ButtonObjs[i] = b.node().ref();
    }
    return alert;
}

AlertUI& AlertUI::Open(engine::Node& parent, const std::string& title, const std::string& msg,
                       std::initializer_list<int> slots) {
    // Through the state's template, so that a test or the simulator can replace the alert.
    GS* gs = GS::Inst.get();
    AlertUI& a = gs && gs->alertPrefeb ? gs->alertPrefeb(parent) : Create(parent);
    a.Init(title, msg);
    for (int s : slots) a.ShowSlot(s);
    return a;
}

void AlertUI::OpenLeaderboard(engine::Node& parent) {
    LeaderboardManager* lb = LeaderboardManager::Inst.get();
    if (lb && lb->socialAuthenitcated()) {
        lb->AuthenticateANDShowLeaderboard();
        return;
    }
    Open(parent, "Leaderboard", "Please sign in with google play services for access leaderboard.", {7, 8});
}

void AlertUI::Init(const std::string& title, const std::string& msg) {
    if (auto* t = Title.get()) t->text = title;
    if (auto* m = Msg.get()) m->text = msg;
}

void AlertUI::ShowSlot(int slot, bool shown) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (auto* n = ButtonObjs[slot].get()) n->setActive(shown);
}

void AlertUI::start() {
    // The top screen for the back key while open: the key reaches no screen under it.
    if (!closing_) backkey::opened(*this);
    startCoroutine(OpenSequence());
}

AlertUI::~AlertUI() { backkey::gone(*this); }

engine::Task AlertUI::OpenSequence() {
    co_await engine::wait(0.2);
    if (closing_) co_return;
    if (auto* g = _blurBG.get()) {
        auto group = _blurBG;
        engine::tween::value(g->node(), 0.0f, 0.7f, 0.3, [group](float v) {
            if (auto* gg = group.get()) gg->alpha = v;
        }).setEase(engine::Ease::OutExpo);
    }
    if (auto* r = _rect.get()) engine::tween::scale(*r, engine::Vec3::one(), 0.5).setEase(engine::Ease::OutExpo);
}

void AlertUI::onCloseScreen() {
    if (closing_) return;
    closing_ = true;
    backkey::closed(*this);
    engine::Node* r = _rect.get();
    if (!r) {
        node().destroy();
        return;
    }
    engine::tween::cancelAll(*r);
    auto self = node().ref();
    engine::tween::scale(*r, engine::Vec3::zero(), 0.3).setEase(engine::Ease::InExpo).setOnComplete([self] {
        if (auto* n = self.get()) n->destroy();
    });
}

void AlertUI::SetSlotLabel(int slot, const std::string& label) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (engine::Node* n = ButtonObjs[slot].get())
        if (engine::Node* l = n->find("Label"))
            if (auto* t = l->getComponent<engine::Text>()) t->text = label;
}

void AlertUI::OnAlertBtnClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    if (onCommand && onCommand(command)) return;
    if (command == "gcancel") {
        auto& prefs = engine::app().prefs();
        prefs.setInt("playgames", 0);
        prefs.flush();
        onCloseScreen();
    } else if (command == "gsign") {
        if (GS::internetAvail()) GS::AuthenticateGPG();
        else GS::ShowToastMsg(kNoNetwork, 2);
        onCloseScreen();
    } else if (command == "watch") {
        if (GS::internetAvail()) {
            if (!RewardedVideoOffer::Play()) GS::ShowToastMsg("Reward based video not availble! Try after some times.", 3);
        } else {
            GS::ShowToastMsg(kNoNetwork, 2);
        }
        onCloseScreen();
    } else if (command == "freechip") {
        onCloseScreen();
        if (!RewardedVideoOffer::Play()) GS::ShowToastMsg("Reward based video not available! Please try again later.", 2);
    } else if (command == "no") {
        onCloseScreen();
    } else if (command == "exit") {
        if (gs) gs->isLossgame = true;
        Preloader::SetIfPresent(true);
        invoke(engine::Random::range(0.3f, 0.6f), [this] { LoadDashboard(); }, "LoadDashboard");
    } else if (command == "continue") {
        onCloseScreen();
        Preloader::SetIfPresent(true);
        // The closing tween destroys this pop-up after 0.3 s, before a delay of up to 0.6 s ends, so the
        // scene change is owned by the global state rather than by this pop-up.
        if (gs) {
            gs->invoke(engine::Random::range(0.3f, 0.6f), [gs] { gs->LoadPlayScene(); }, "LoadPlayScene");
        }
    }
}

void AlertUI::LoadPlayScene() {
    if (auto* gs = GS::Inst.get()) gs->LoadPlayScene();
}

void AlertUI::LoadDashboard() {
    if (auto* gs = GS::Inst.get()) gs->LoadNextLevel("Dashboard");
}
