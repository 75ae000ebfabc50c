#include "lobby/ProfileUI.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<ProfileUI> ProfileUI::Inst;

namespace {
const engine::Color kChosenTab = engine::Color::white();
const engine::Color kOtherTab{0.55f, 0.55f, 0.6f, 1};
}  // namespace

ProfileUI& ProfileUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("ProfileUI");
    auto& ui = root.addComponent<ProfileUI>();
    Inst = ui.ref<ProfileUI>();
    ui.closeOnBack = true;
    ui.buildFrame(root, "Profile", {780, 500});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<ProfileUI>();
    const engine::Color ink = lobbyui::kPanelHeading;
    ui.profilePic = lobbyui::image(panel, "Avatar", "", {150, 150}, {-230, 70, 0}).ref<engine::Image>();
    ui.profilePic->raycastTarget = false;
    lobbyui::image(panel, "Frame", LobbyArt::kAvatarFrame, {170, 170}, {-230, 70, 0}).raycastTarget = false;
    ui.profileBtn[0] = lobbyui::button(panel, "PrevAvatar", LobbyArt::kButtonBlue, "<", {56, 56}, {-330, -40, 0}, [self] {
                           if (auto* u = self.get()) u->OnProfileUpdate("prev");
                       }).ref<engine::Button>();
    ui.profileBtn[1] = lobbyui::button(panel, "NextAvatar", LobbyArt::kButtonBlue, ">", {56, 56}, {-130, -40, 0}, [self] {
                           if (auto* u = self.get()) u->OnProfileUpdate("next");
                       }).ref<engine::Button>();

    ui.nametxt = lobbyui::text(panel, "Name", "", 34, {300, 44}, {90, 130, 0}, ink).ref<engine::Text>();
    engine::Node& input = panel.createChild("NameInput");
    input.setSize({300, 48});
    input.setLocalPosition({90, 130, 0});
    lobbyui::image(input, "Field", LobbyArt::kChipCounterBg, {300, 48}, {0, 0, 0}).raycastTarget = false;
    auto& field = input.addComponent<engine::InputField>();
    field.characterLimit = 16;
    field.onValueChanged([self](const std::string&) {
        if (auto* u = self.get()) u->onUsernameValueChanged();
    });
    input.setActive(false);
    ui.nameInput = field.ref<engine::InputField>();
    auto& edit = lobbyui::button(panel, "NameEdit", LobbyArt::kButtonGreen, "", {110, 48}, {300, 130, 0}, [self] {
        if (auto* u = self.get()) u->OnProfileBtnClick("nameedit");
    });
    ui.editBtn = lobbyui::text(edit.node(), "Label", "Edit", 24, {100, 40}, {0, 0, 0}).ref<engine::Text>();

    ui.chipTxt = lobbyui::text(panel, "Chips", "", 30, {320, 40}, {90, 80, 0}, lobbyui::kPanelValue)
                     .ref<engine::Text>();
    ui.playedTxt = lobbyui::text(panel, "Played", "", 26, {320, 36}, {90, 10, 0}, lobbyui::kPanelInk).ref<engine::Text>();
    ui.winTxt = lobbyui::text(panel, "Won", "", 26, {320, 36}, {90, -30, 0}, lobbyui::kPanelInk).ref<engine::Text>();
    ui.winPerTxt = lobbyui::text(panel, "WinPer", "", 26, {320, 36}, {90, -70, 0}, lobbyui::kPanelInk).ref<engine::Text>();
    ui.ModeButtons[0] = lobbyui::button(panel, "ClassicTab", LobbyArt::kButtonBlue, "Classic", {180, 60}, {-110, -180, 0},
                                        [self] {
                                            if (auto* u = self.get()) u->SetProfileData(true);
                                        })
                            .node()
                            .getComponent<engine::Image>()
                            ->ref<engine::Image>();
    ui.ModeButtons[1] = lobbyui::button(panel, "NoKnockTab", LobbyArt::kButtonBlue, "No Knock", {180, 60}, {110, -180, 0},
                                        [self] {
                                            if (auto* u = self.get()) u->SetProfileData(false);
                                        })
                            .node()
                            .getComponent<engine::Image>()
                            ->ref<engine::Image>();
    return ui;
}

void ProfileUI::start() {
    PopupScreen::start();
    SetProfileData(true);
    refreshAvatarButtons();
}

void ProfileUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void ProfileUI::SetProfileData(bool isKnock) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    if (auto* t = ModeButtons[0].get()) t->color = isKnock ? kChosenTab : kOtherTab;
    if (auto* t = ModeButtons[1].get()) t->color = isKnock ? kOtherTab : kChosenTab;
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
    if (command == "nameedit") {
        OnEditButton();
    } else if (command == "close") {
        onCloseScreen();
    }
}

void ProfileUI::OnEditButton() {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    engine::InputField* field = nameInput.get();
    engine::Text* name = nametxt.get();
    if (!field || !name) return;
    if (!field->node().activeSelf()) {
        field->node().setActive(true);
        field->setText(name->text);
        engine::app().input().focus(field);
        name->node().setActive(false);
        if (auto* l = editBtn.get()) l->text = "Okay";
    } else {
        field->setFocused(false);
        field->node().setActive(false);
        name->text = field->text();
        name->node().setActive(true);
        if (auto* l = editBtn.get()) l->text = "Edit";
    }
    if (gs) {
        gs->myProfile.UserName = name->text;
        gs->onProfileChanged();
    }
}

std::string ProfileUI::FilterName(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-')
            out.push_back(static_cast<char>(c));
    return out;
}

void ProfileUI::onUsernameValueChanged() {
    engine::InputField* field = nameInput.get();
    if (!field) return;
    const std::string filtered = FilterName(field->text());
    if (filtered != field->text()) field->setText(filtered);
}

void ProfileUI::OnProfileUpdate(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->PlaySFX(0);
    const int last = static_cast<int>(gs->user_pic.size()) - 1;
    int index = gs->profilePicIndex;
    if (command == "next" && index < last) ++index;
    else if (command == "prev" && index > 0) --index;
    else return;
    gs->profilePicIndex = index;
    gs->profilePic = gs->user_pic[static_cast<size_t>(index)];
    auto& prefs = engine::app().prefs();
    prefs.setInt("profilePicIndex", index);
    prefs.flush();
    if (auto* i = profilePic.get()) i->sprite = gs->profilePic;
    refreshAvatarButtons();
    gs->onProfileChanged();
}

void ProfileUI::refreshAvatarButtons() {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    const int last = static_cast<int>(gs->user_pic.size()) - 1;
    if (auto* b = profileBtn[0].get()) b->interactable = gs->profilePicIndex > 0;
    if (auto* b = profileBtn[1].get()) b->interactable = gs->profilePicIndex < last;
}
