#include "lobby/ProfileUI.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyArt.h"
#include "lobby/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<ProfileUI> ProfileUI::Inst;

ProfileUI& ProfileUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("ProfileUI");
    auto& ui = root.addComponent<ProfileUI>();
    Inst = ui.ref<ProfileUI>();
    ui.closeOnBack = true;
    ui.buildFrame(root, "Profile", {760, 480});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<ProfileUI>();
    const engine::Color ink = engine::Color::rgba8(90, 50, 20);
    ui.profilePic = lobbyui::image(panel, "Avatar", "", {150, 150}, {-220, 60, 0}).ref<engine::Image>();
    lobbyui::image(panel, "Frame", LobbyArt::kAvatarFrame, {170, 170}, {-220, 60, 0}).raycastTarget = false;
    ui.nametxt = lobbyui::text(panel, "Name", "", 34, {320, 44}, {120, 120, 0}, ink).ref<engine::Text>();
    ui.chipTxt = lobbyui::text(panel, "Chips", "", 30, {320, 40}, {120, 70, 0}, engine::Color::rgba8(40, 120, 40))
                     .ref<engine::Text>();
    ui.playedTxt = lobbyui::text(panel, "Played", "", 26, {320, 36}, {120, 10, 0}, ink).ref<engine::Text>();
    ui.winTxt = lobbyui::text(panel, "Won", "", 26, {320, 36}, {120, -30, 0}, ink).ref<engine::Text>();
    ui.winPerTxt = lobbyui::text(panel, "WinPer", "", 26, {320, 36}, {120, -70, 0}, ink).ref<engine::Text>();
    lobbyui::button(panel, "Classic", LobbyArt::kButtonBlue, "Classic", {180, 60}, {-110, -170, 0}, [self] {
        if (auto* u = self.get()) u->SetProfileData(true);
    });
    lobbyui::button(panel, "NoKnock", LobbyArt::kButtonBlue, "No Knock", {180, 60}, {110, -170, 0}, [self] {
        if (auto* u = self.get()) u->SetProfileData(false);
    });
    return ui;
}

void ProfileUI::start() {
    PopupScreen::start();
    SetProfileData(true);
}

void ProfileUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void ProfileUI::SetProfileData(bool isKnock) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    const PlayerDetail& p = gs->myProfile;
    if (auto* i = profilePic.get()) i->sprite = gs->profilePic;
    if (auto* t = nametxt.get()) t->text = p.UserName;
    if (auto* t = chipTxt.get()) t->text = GS::FormatNumber(p.userChip);
    if (auto* t = playedTxt.get()) t->text = "Played: " + std::to_string(isKnock ? p.totalKnockPlay : p.totalNoKnockPlay);
    if (auto* t = winTxt.get()) t->text = "Won: " + std::to_string(isKnock ? p.totalKnockWin : p.totalNoKnockWin);
    if (auto* t = winPerTxt.get())
        t->text = (isKnock ? p.getWinKnockPercentage() : p.getWinNoKnockPercentage()) + " %";
}

void ProfileUI::OnProfileBtnClick(const std::string& command) {
    if (command == "close") onCloseScreen();
}
