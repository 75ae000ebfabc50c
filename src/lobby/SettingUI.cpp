#include "lobby/SettingUI.h"

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "services/LeaderboardManager.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<SettingUI> SettingUI::Inst;

SettingUI& SettingUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("SettingUI");
    auto& ui = root.addComponent<SettingUI>();
    Inst = ui.ref<SettingUI>();
    ui.closeOnBack = true;
    ui.buildFrame(root, "Settings", {640, 500});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<SettingUI>();
    auto on = [self](const char* cmd) {
        return [self, cmd] {
            if (auto* u = self.get()) u->OnSettingBtnClick(cmd);
        };
    };
    auto& sound = lobbyui::button(panel, "Sound", LobbyArt::kButtonBlue, "", {300, 64}, {0, 90, 0}, on("sound"));
    ui.soundText = lobbyui::text(sound.node(), "Label", "", 28, {280, 56}, {0, 0, 0}).ref<engine::Text>();
    auto& vib = lobbyui::button(panel, "Vibrate", LobbyArt::kButtonBlue, "", {300, 64}, {0, 10, 0}, on("vibrate"));
    ui.vibrateText = lobbyui::text(vib.node(), "Label", "", 28, {280, 56}, {0, 0, 0}).ref<engine::Text>();
    lobbyui::button(panel, "Help", LobbyArt::kButtonGreen, "Rules", {300, 64}, {0, -70, 0}, on("help"));
    auto& gplus = lobbyui::button(panel, "GPlus", LobbyArt::kButtonBlue, "", {300, 64}, {0, -150, 0}, on("gplus"));
    ui.gPlusText = lobbyui::text(gplus.node(), "Label", "", 28, {280, 56}, {0, 0, 0}).ref<engine::Text>();
    ui.versionNumber =
        lobbyui::text(panel, "Version", "", 22, {400, 30}, {0, -205, 0}, lobbyui::kPanelHeading)
            .ref<engine::Text>();
    return ui;
}

void SettingUI::start() {
    PopupScreen::start();
    if (auto* t = versionNumber.get()) t->text = "Version : " + engine::app().platform().version();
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
    if (auto* t = soundText.get()) t->text = gs->isSoundOn ? "Sound: On" : "Sound: Off";
    if (auto* t = vibrateText.get()) t->text = gs->isVibrateOn ? "Vibrate: On" : "Vibrate: Off";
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
    } else if (command == "gplus") {
        auto& prefs = engine::app().prefs();
        if (prefs.getInt("playgames", 0) != 0) prefs.setInt("playgames", 0);
        else GS::AuthenticateGPG();
        prefs.flush();
    } else if (command == "more") {
        lobbyui::openMoreGames(lobbyui::popupParent());
        onCloseScreen();
    } else if (command == "help") {
        if (auto* gs = GS::Inst.get(); gs && gs->helpPrefeb) gs->helpPrefeb(lobbyui::popupParent());
        onCloseScreen();
    } else if (command == "close") {
        onCloseScreen();
    }
}
