#include "lobby/SettingUI.h"

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "bonus/BonusArt.h"
#include "engine/ui/Image.h"
#include "services/LeaderboardManager.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<SettingUI> SettingUI::Inst;

SettingUI& SettingUI::Create(engine::Node& parent) {
    BonusArt::registerSprites();
    engine::Node& root = parent.createChild("SettingUI");
    auto& ui = root.addComponent<SettingUI>();
    Inst = ui.ref<SettingUI>();
    ui.buildFrame(root, "Settings", {640, 620});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<SettingUI>();
    auto on = [self](const char* cmd) {
        return [self, cmd] {
            if (auto* u = self.get()) u->OnSettingBtnClick(cmd);
        };
    };
    ui.toggleSprite = {engine::Sprite{BonusArt::kToggleOn}, engine::Sprite{BonusArt::kToggleOff}};
    // One row per switch: its name on the left, its control on the right.
    auto row = [&](const char* name, const char* label, float y) {
        lobbyui::image(panel, std::string(name) + "Row", BonusArt::kStatPlate, {520, 70}, {0, y, 0}).raycastTarget = false;
        auto& t = lobbyui::text(panel, std::string(name) + "Label", label, 28, {300, 40}, {-90, y, 0}, lobbyui::kPanelInk);
        t.align = engine::Text::Align::Left;
        t.bold = true;
    };
    row("Sound", "Sound", 200);
    ui.soundImage = lobbyui::button(panel, "Sound", BonusArt::kToggleOn, "", {104, 52}, {180, 200, 0}, on("sound"))
                        .node().getComponent<engine::Image>()->ref<engine::Image>();
    row("Vibrate", "Vibration", 128);
    ui.virateImage = lobbyui::button(panel, "Vibrate", BonusArt::kToggleOn, "", {104, 52}, {180, 128, 0}, on("vibrate"))
                         .node().getComponent<engine::Image>()->ref<engine::Image>();
    row("Robots", "Robots", 56);
    auto& robots = lobbyui::button(panel, "Robots", LobbyArt::kButtonBlue, "", {190, 56}, {140, 56, 0}, on("robots"));
    auto& rl = lobbyui::text(robots.node(), "Label", "", 24, {176, 46}, {0, 0, 0});
    rl.bold = true;
    ui.robotsText = rl.ref<engine::Text>();
    row("Hints", "Hints at the table", -16);
    ui.hintImage = lobbyui::button(panel, "Hints", BonusArt::kToggleOn, "", {104, 52}, {180, -16, 0}, on("hints"))
                       .node().getComponent<engine::Image>()->ref<engine::Image>();
    row("Play", "Play Games", -88);
    auto& gplus = lobbyui::button(panel, "GPlus", LobbyArt::kButtonBlue, "", {190, 56}, {140, -88, 0}, on("gplus"));
    auto& gl = lobbyui::text(gplus.node(), "Label", "", 24, {176, 46}, {0, 0, 0});
    gl.bold = true;
    ui.gPlusText = gl.ref<engine::Text>();

    lobbyui::button(panel, "Help", LobbyArt::kButtonGreen, "Rules", {220, 64}, {-120, -172, 0}, on("help"));
    ui.MoreGameObj =
        lobbyui::button(panel, "More", LobbyArt::kButtonGreen, "More Games", {220, 64}, {120, -172, 0}, on("more"))
            .node().ref();
    ui.versionNumber =
        lobbyui::text(panel, "Version", "", 22, {400, 30}, {0, -245, 0}, lobbyui::kPanelHeading)
            .ref<engine::Text>();
    // The play options (deck colours, card size, motion, speed, keys) have a page of their own,
    // opened from the panel's top corner.
    const engine::Vec2 frame = panel.size();
    lobbyui::button(panel, "PlayOptions", LobbyArt::kButtonBlue, "Options", {150, 52},
                    {-frame.x / 2 + 100, frame.y / 2 - 48, 0}, [] {
                        if (GS* gs = GS::Inst.get(); gs && gs->playOptionsPrefeb) gs->playOptionsPrefeb(lobbyui::popupParent());
                    });
    return ui;
}

void SettingUI::start() {
    PopupScreen::start();
    if (auto* t = versionNumber.get()) t->text = "Version : " + engine::app().platform().version();
    // The more-games entry only when there is a list to show.
    const bool more = GS::Inst && !GS::Inst->_moreGames.empty();
    if (auto* m = MoreGameObj.get()) m->setActive(more);
    if (engine::Node* help = panel ? panel->find("Help") : nullptr) help->setLocalPosition({more ? -120.0f : 0.0f, -172, 0});
    refresh();
    // The sign-in label follows the stored flag, which a sign-in may change at any moment.
    invokeRepeating(0, 1, [this] {
        if (auto* t = gPlusText.get())
            t->text = LeaderboardManager::SignInLabel(engine::app().prefs().getInt("playgames", -1));
    }, "RefreshSignIn", engine::Clock::Real);
}

void SettingUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void SettingUI::refresh() {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    if (auto* i = soundImage.get()) i->sprite = toggleSprite[gs->isSoundOn ? 0 : 1];
    if (auto* i = virateImage.get()) i->sprite = toggleSprite[gs->isVibrateOn ? 0 : 1];
    if (auto* i = hintImage.get()) i->sprite = toggleSprite[gs->hintsOn ? 0 : 1];
    if (auto* t = robotsText.get()) t->text = StrengthLabel(gs->robotStrength);
}

std::string SettingUI::StrengthLabel(RobotStrength s) {
    switch (s) {
        case RobotStrength::Easy: return "Easy";
        case RobotStrength::Standard: return "Standard";
        case RobotStrength::Strong: return "Strong";
    }
    return "Standard";
}

void SettingUI::OnSettingBtnClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    if (!gs) return;
    if (command == "sound") {
        gs->isSoundOn = !gs->isSoundOn;
        engine::app().audio().setMuted(!gs->isSoundOn);
        refresh();
    } else if (command == "vibrate") {
        gs->isVibrateOn = !gs->isVibrateOn;
        refresh();
    } else if (command == "robots") {
        // Easy, standard, strong, round again.
        gs->setRobotStrength(robotStrengthFromInt((static_cast<int>(gs->robotStrength) + 1) % 3));
        refresh();
    } else if (command == "hints") {
        gs->setHintsOn(!gs->hintsOn);
        refresh();
    } else if (command == "gplus") {
        auto& prefs = engine::app().prefs();
        if (prefs.getInt("playgames", 0) != 0) prefs.setInt("playgames", 0);
        else if (!GS::internetAvail()) GS::ShowToastMsg("Please check your internet connection!", 2);
        else GS::AuthenticateGPG();
        prefs.flush();
    } else if (command == "more") {
        if (auto* gs = GS::Inst.get()) gs->OpenMoreGames(lobbyui::popupParent());
        onCloseScreen();
    } else if (command == "help") {
        if (gs->helpPrefeb) gs->helpPrefeb(lobbyui::popupParent());
        onCloseScreen();
    } else if (command == "close") {
        onCloseScreen();
    }
}
