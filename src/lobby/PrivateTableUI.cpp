#include "lobby/PrivateTableUI.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<PrivateTableUI> PrivateTableUI::Inst;

namespace {
void setTicks(const std::array<engine::Ref<engine::Node>, 2>& ticks, bool first, bool second) {
    if (auto* t = ticks[0].get()) t->setActive(first);
    if (auto* t = ticks[1].get()) t->setActive(second);
}
constexpr float kTrackWidth = 520;
}  // namespace

PrivateTableUI& PrivateTableUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("PrivateTableUI");
    auto& ui = root.addComponent<PrivateTableUI>();
    Inst = ui.ref<PrivateTableUI>();
    ui.buildFrame(root, "Private Table", {860, 600});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<PrivateTableUI>();
    const engine::Color ink = lobbyui::kPanelHeading;

    lobbyui::text(panel, "ModeLabel", "Mode", 28, {220, 40}, {-290, 200, 0}, ink).bold = true;
    ui.modeTickMark[0] = lobbyui::tickOption(panel, "Classic", "Classic", {-290, 150, 0}, [self] {
                             if (auto* u = self.get()) u->OnModeSelect(0);
                         }).ref();
    ui.modeTickMark[1] = lobbyui::tickOption(panel, "NoKnock", "No Knock", {-290, 98, 0}, [self] {
                             if (auto* u = self.get()) u->OnModeSelect(1);
                         }).ref();
    lobbyui::text(panel, "SeatLabel", "Players", 28, {220, 40}, {290, 200, 0}, ink).bold = true;
    ui.playerTickMark[0] = lobbyui::tickOption(panel, "Seats2", "2 Players", {290, 150, 0}, [self] {
                               if (auto* u = self.get()) u->OnPlayerSelect(2);
                           }).ref();
    ui.playerTickMark[1] = lobbyui::tickOption(panel, "Seats3", "3 Players", {290, 98, 0}, [self] {
                               if (auto* u = self.get()) u->OnPlayerSelect(3);
                           }).ref();

    lobbyui::text(panel, "RobotsLabel", "Robots", 28, {220, 40}, {0, 200, 0}, ink).bold = true;
    const char* const strengths[] = {"Easy", "Standard", "Strong"};
    for (int k = 0; k < 3; ++k)
        ui.strengthTickMark[static_cast<size_t>(k)] =
            lobbyui::tickOption(panel, std::string("Robots") + strengths[k], strengths[k], {0, 150 - 52.0f * k, 0}, [self, k] {
                if (auto* u = self.get()) u->OnStrengthSelect(k);
            }).ref();

    lobbyui::text(panel, "BootLabel", "Boot Amount", 26, {300, 36}, {0, -30, 0}, ink);
    auto& value = lobbyui::text(panel, "BootValue", "", 40, {300, 50}, {0, -72, 0}, lobbyui::kPanelValue);
    value.bold = true;
    ui.bootValueTxt = value.ref<engine::Text>();

    auto& track = lobbyui::image(panel, "Slider", LobbyArt::kSliderTrack, {kTrackWidth, 24}, {0, -135, 0});
    auto& slider = track.node().addComponent<engine::Slider>();
    slider.wholeNumbers = true;
    slider.addListener([self](float) {
        if (auto* u = self.get()) u->OnSliderValueChange();
    });
    ui.betSlider = slider.ref<engine::Slider>();
    auto& fill = lobbyui::image(track.node(), "Fill", LobbyArt::kSliderFill, {kTrackWidth, 24}, {0, 0, 0});
    fill.type = engine::Image::Type::Filled;
    fill.raycastTarget = false;
    ui.fill_ = fill.ref<engine::Image>();
    auto& knob = lobbyui::image(track.node(), "Knob", LobbyArt::kSliderKnob, {48, 48}, {-kTrackWidth / 2, 0, 0});
    knob.raycastTarget = false;
    ui.knob_ = knob.node().ref();

    lobbyui::button(panel, "Play", LobbyArt::kButtonGreen, "Play", {220, 70}, {0, -220, 0}, [self] {
        if (auto* u = self.get()) u->OnPlayBtnClick();
    });
    return ui;
}

void PrivateTableUI::awake() { Inst = ref<PrivateTableUI>(); }

void PrivateTableUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void PrivateTableUI::start() {
    PopupScreen::start();
    GS* gs = GS::Inst.get();
    engine::Slider* slider = betSlider.get();
    if (!gs || !slider) return;
    setTicks(playerTickMark, gs->totalPlayer == 2, gs->totalPlayer == 3);
    setTicks(modeTickMark, gs->_gameMode == gameMode::Classic, gs->_gameMode == gameMode::NoKnock);
    strength = gs->tableStrength.value_or(gs->robotStrength);
    showStrength();

    const int32_t count = static_cast<int32_t>(gs->privateBoot.size());
    const int32_t maxIndex = SliderMax(gs->myProfile.userChip, gs->privateBoot.data(), count);
    slider->minValue = 0;
    slider->maxValue = static_cast<float>(maxIndex);
    const int32_t position = SliderStart(gs->boot_amount, maxIndex, gs->privateBoot.data(), count);
    slider->setValueWithoutNotify(static_cast<float>(position));
    bootAmount = gs->privateBoot[position];
    if (auto* t = bootValueTxt.get()) t->text = GS::FormatNumber(bootAmount);
}

int32_t PrivateTableUI::SliderMax(int64_t balance, const int64_t* boots, int32_t count) {
    int32_t maxIndex = 0;
    for (int32_t i = 0; i < count; ++i)
        if (boots[i] <= balance) maxIndex = i;
    return maxIndex;
}

int32_t PrivateTableUI::SliderStart(int64_t lastBoot, int32_t maxIndex, const int64_t* boots, int32_t count) {
    int32_t position = -1;  // no stake at or above the last boot: the slider's clamp takes it to 0
    for (int32_t i = 0; i < count; ++i)
        if (boots[i] >= lastBoot) {
            position = i;
            break;
        }
    return std::clamp(position, 0, std::max(maxIndex, 0));
}

void PrivateTableUI::update() {
    PopupScreen::update();
    engine::Slider* slider = betSlider.get();
    if (!slider) return;
    const float t = slider->normalizedValue();
    if (auto* f = fill_.get()) f->fillAmount = t;
    if (auto* k = knob_.get()) k->setLocalPosition({-kTrackWidth / 2 + t * kTrackWidth, 0, 0});
}

void PrivateTableUI::OnSliderValueChange() {
    GS* gs = GS::Inst.get();
    engine::Slider* slider = betSlider.get();
    if (!gs || !slider) return;
    const int count = static_cast<int>(std::size(gs->privateBoot));
    const int index = std::clamp(static_cast<int>(slider->value()), 0, count - 1);
    bootAmount = gs->privateBoot[index];
    gs->boot_amount = bootAmount;
    if (auto* t = bootValueTxt.get()) t->text = GS::FormatNumber(bootAmount);
}

void PrivateTableUI::OnPlayBtnClick() {
    if (closing()) return;
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->PlaySFX(0);
    gs->boot_amount = bootAmount;
    gs->tableStrength = strength;
    lobbyui::startTableSoon();
    onCloseScreen();
}

void PrivateTableUI::OnPlayerSelect(int32_t seats) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    setTicks(playerTickMark, seats == 2, seats == 3);
    if (gs) gs->totalPlayer = seats;
}

void PrivateTableUI::OnModeSelect(int32_t mode) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    setTicks(modeTickMark, mode == 0, mode == 1);
    if (gs) gs->_gameMode = static_cast<gameMode>(mode);
}

void PrivateTableUI::OnStrengthSelect(int32_t k) {
    if (GS* gs = GS::Inst.get()) gs->PlaySFX(0);
    strength = robotStrengthFromInt(k);
    showStrength();
}

void PrivateTableUI::showStrength() {
    for (size_t k = 0; k < strengthTickMark.size(); ++k)
        if (auto* t = strengthTickMark[k].get()) t->setActive(static_cast<int>(strength) == static_cast<int>(k));
}
