#include "lobby/ProfileUI.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "bonus/BonusArt.h"
#include "lobby/ProfileRules.h"
#include "state/GS.h"

engine::Ref<ProfileUI> ProfileUI::Inst;

ProfileUI& ProfileUI::Create(engine::Node& parent) {
    BonusArt::registerSprites();
    engine::Node& root = parent.createChild("ProfileUI");
    auto& ui = root.addComponent<ProfileUI>();
    Inst = ui.ref<ProfileUI>();
    ui.buildFrame(root, "Profile", {840, 540});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<ProfileUI>();
    const engine::Color ink = lobbyui::kPanelInk;

    // Left: the avatar and its choice.
    const engine::Vec3 avatarAt{-250, 50, 0};
    ui.profilePic = lobbyui::image(panel, "Avatar", "", {180, 180}, avatarAt).ref<engine::Image>();
    ui.profilePic->raycastTarget = false;
    lobbyui::image(panel, "Frame", LobbyArt::kAvatarFrame, {204, 204}, avatarAt).raycastTarget = false;
    ui.profileBtn[0] = lobbyui::button(panel, "PrevAvatar", LobbyArt::kButtonBlue, "<", {64, 56}, {-340, -110, 0}, [self] {
                           if (auto* u = self.get()) u->OnProfileUpdate("prev");
                       }).ref<engine::Button>();
    ui.profileBtn[1] = lobbyui::button(panel, "NextAvatar", LobbyArt::kButtonBlue, ">", {64, 56}, {-160, -110, 0}, [self] {
                           if (auto* u = self.get()) u->OnProfileUpdate("next");
                       }).ref<engine::Button>();
    ui.avatarCount_ = lobbyui::text(panel, "AvatarCount", "", 22, {110, 30}, {-250, -110, 0}, ink).ref<engine::Text>();
    // The hand history's charts, over the profile.
    lobbyui::button(panel, "StatisticsBtn", LobbyArt::kButtonBlue, "Statistics", {200, 50}, {-250, -172, 0}, [] {
        GS* gs = GS::Inst.get();
        if (!gs || !gs->statisticsPrefeb) return;
        gs->PlaySFX(0);
        gs->statisticsPrefeb(lobbyui::popupParent());
    });

    // Right: name, chips, the mode tabs and the chosen mode's statistics.
    const float right = 150;
    lobbyui::image(panel, "NamePlate", BonusArt::kStatPlate, {380, 56}, {right - 40, 160, 0}).raycastTarget = false;
    auto& name = lobbyui::text(panel, "Name", "", 32, {350, 48}, {right - 40, 160, 0}, ink);
    name.bold = true;
    ui.nametxt = name.ref<engine::Text>();
    engine::Node& input = lobbyui::image(panel, "NameInput", BonusArt::kNameField, {380, 56}, {right - 40, 160, 0}).node();
    auto& field = input.addComponent<engine::InputField>();
    field.characterLimit = static_cast<int>(profile_rules::kMaxNameLength);
    field.placeholder = "Your name";
    field.onValueChanged([self](const std::string&) {
        if (auto* u = self.get()) u->onUsernameValueChanged();
    });
    input.setActive(false);
    ui.nameInput = field.ref<engine::InputField>();
    auto& edit = lobbyui::button(panel, "NameEdit", LobbyArt::kButtonGreen, "", {120, 56}, {right + 230, 160, 0}, [self] {
        if (auto* u = self.get()) u->OnProfileBtnClick("nameedit");
    });
    auto& editLabel = lobbyui::text(edit.node(), "Label", "Edit", 26, {110, 46}, {0, 0, 0});
    editLabel.bold = true;
    ui.editBtn = editLabel.ref<engine::Text>();

    lobbyui::image(panel, "ChipIcon", LobbyArt::kChipIcon, {40, 40}, {right - 130, 96, 0}).raycastTarget = false;
    auto& chips = lobbyui::text(panel, "Chips", "", 32, {300, 44}, {right + 52, 96, 0}, lobbyui::kPanelValue);  // clear of the icon
    chips.bold = true;
    chips.align = engine::Text::Align::Left;
    ui.chipTxt = chips.ref<engine::Text>();

    auto tab = [&](const char* nodeName, const char* label, float x, bool isKnock) {
        auto& b = lobbyui::button(panel, nodeName, BonusArt::kTabOff, "", {200, 56}, {x, 22, 0}, [self, isKnock] {
            if (auto* u = self.get()) u->SetProfileData(isKnock);
        });
        auto& t = lobbyui::text(b.node(), "Label", label, 26, {190, 46}, {0, 0, 0});
        t.bold = true;
        return b.node().getComponent<engine::Image>()->ref<engine::Image>();
    };
    ui.ModeButtonSprites = {engine::Sprite{BonusArt::kTabOff}, engine::Sprite{BonusArt::kTabOn}};
    ui.ModeButtons[0] = tab("ClassicTab", "Classic", right - 105, true);
    ui.ModeButtons[1] = tab("NoKnockTab", "No Knock", right + 105, false);

    auto stat = [&](const char* nodeName, const char* caption, float x) {
        lobbyui::image(panel, std::string(nodeName) + "Plate", BonusArt::kStatPlate, {130, 110}, {x, -90, 0})
            .raycastTarget = false;
        lobbyui::text(panel, std::string(nodeName) + "Caption", caption, 22, {124, 30}, {x, -60, 0}, ink);
        auto& v = lobbyui::text(panel, nodeName, "", 36, {124, 50}, {x, -104, 0}, lobbyui::kPanelValue);
        v.bold = true;
        return v.ref<engine::Text>();
    };
    ui.playedTxt = stat("Played", "Played", right - 140);
    ui.winTxt = stat("Won", "Won", right);
    ui.winPerTxt = stat("WinPer", "Win rate", right + 140);
    lobbyui::text(panel, "Hint", "Letters, digits, spaces and hyphens; Enter saves.", 20, {760, 28}, {0, -215, 0},
                  lobbyui::kPanelInk);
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
    if (auto* t = ModeButtons[0].get()) t->sprite = ModeButtonSprites[isKnock ? 1 : 0];
    if (auto* t = ModeButtons[1].get()) t->sprite = ModeButtonSprites[isKnock ? 0 : 1];
    const PlayerDetail& p = gs->myProfile;
    if (auto* i = profilePic.get()) i->sprite = gs->profilePic;
    if (auto* t = nametxt.get()) t->text = p.UserName;
    if (auto* t = chipTxt.get()) t->text = GS::FormatNumber(p.userChip);
    if (auto* t = playedTxt.get()) t->text = std::to_string(isKnock ? p.totalKnockPlay : p.totalNoKnockPlay);
    if (auto* t = winTxt.get()) t->text = std::to_string(isKnock ? p.totalKnockWin : p.totalNoKnockWin);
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

std::string ProfileUI::FilterName(const std::string& text) { return profile_rules::filterName(text); }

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
    const int32_t delta = command == "next" ? 1 : command == "prev" ? -1 : 0;
    const int32_t index = profile_rules::stepAvatar(gs->profilePicIndex, delta, gs->user_pic.size());
    if (delta == 0 || index == gs->profilePicIndex || gs->user_pic.empty()) return;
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
    if (auto* b = profileBtn[0].get()) b->interactable = profile_rules::canChoosePrevious(gs->profilePicIndex);
    if (auto* b = profileBtn[1].get()) b->interactable = profile_rules::canChooseNext(gs->profilePicIndex, gs->user_pic.size());
    for (auto& b : profileBtn)
        if (auto* btn = b.get())
            if (auto* img = btn->node().getComponent<engine::Image>())
                img->color = btn->interactable ? engine::Color::white() : engine::Color{0.5f, 0.5f, 0.5f, 0.6f};
    if (auto* t = avatarCount_.get())
        t->text = std::to_string(gs->profilePicIndex + 1) + " / " + std::to_string(gs->user_pic.size());
}

void ProfileUI::update() {
    PopupScreen::update();
    // Enter in the name field saves the name, like "Okay": not an Enter for a pop-up over the
    // profile, nor one for the control under the keyboard ring.
    engine::Input& in = engine::app().input();
    const bool forTheField = in.enterEndedEdit() || !engine::Engine::get().keyFocus().ringVisible();
    if (!closing() && nameInput && nameInput->node().activeSelf() && engine::KeyFocus::reachable(in, nameInput->node()) &&
        forTheField && in.takeKey(engine::Input::Key::Enter))
        OnEditButton();
}
