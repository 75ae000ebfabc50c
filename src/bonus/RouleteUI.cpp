#include "bonus/RouleteUI.h"

#include "bonus/LocalClock.h"
#include "bonus/TimerController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "services/LeaderboardManager.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<RouleteUI> RouleteUI::Inst;

RouleteUI& RouleteUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("RouleteUI");
    auto& ui = root.addComponent<RouleteUI>();
    Inst = ui.ref<RouleteUI>();
    ui.fadeInTime = 1.0f;
    ui.fadeOutTime = 0.5f;
    ui.buildFrame(root, "Daily Bonus", {700, 460});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<RouleteUI>();
    const engine::Color ink = lobbyui::kPanelHeading;
    ui.daysTxt = lobbyui::text(panel, "Days", "", 30, {500, 44}, {0, 110, 0}, ink).ref<engine::Text>();
    ui.spinBonusTxt = lobbyui::text(panel, "Prize", "", 36, {500, 50}, {0, 40, 0}, ink).ref<engine::Text>();
    ui.totalSpinTxt =
        lobbyui::text(panel, "Total", "", 44, {500, 60}, {0, -30, 0}, lobbyui::kPanelValue)
            .ref<engine::Text>();
    ui.spinBtn_ = lobbyui::button(panel, "Spin", LobbyArt::kButtonGreen, "Spin", {220, 70}, {0, -150, 0}, [self] {
                      if (auto* u = self.get()) u->Spin();
                  }).node().ref();
    auto& collect = lobbyui::button(panel, "Collect", LobbyArt::kButtonGreen, "Collect", {220, 70}, {0, -150, 0},
                                    [self] {
                                        if (auto* u = self.get()) u->OnCollectBonusBtnClick("collect");
                                    });
    collect.node().setActive(false);
    ui.collectBtn_ = collect.node().ref();
    return ui;
}

void RouleteUI::start() {
    PopupScreen::start();
    const int32_t day = TimerController::Inst ? TimerController::Inst->_collectCount : 1;
    if (auto* t = daysTxt.get()) t->text = "Day " + std::to_string(day);
}

void RouleteUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void RouleteUI::Spin() {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
    const int32_t day = TimerController::Inst ? TimerController::Inst->_collectCount : 1;
    prizeValue = kPrizes[static_cast<size_t>(engine::Random::range(0, static_cast<int>(kPrizes.size())))];
    _totalBonus = prizeValue * day;
    if (auto* t = spinBonusTxt.get()) t->text = GS::FormatNumber(prizeValue) + " x " + std::to_string(day);
    if (auto* t = totalSpinTxt.get()) t->text = GS::FormatNumber(_totalBonus);
    if (auto* b = spinBtn_.get()) b->setActive(false);
    if (auto* b = collectBtn_.get()) b->setActive(true);
}

void RouleteUI::OnCollectBonusBtnClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    if (command != "collect" || closing() || !gs) return;
    auto& prefs = engine::app().prefs();
    prefs.setString("LaunchDate", LocalClock::format(LocalClock::now()));
    prefs.flush();
    gs->addChips(_totalBonus);
    gs->ShowToastMsg(std::to_string(_totalBonus) + " added to your account.", 3);
    onCloseScreen();
}

void RouleteUI::onClosed() { DailySpinComplete(); }

void RouleteUI::DailySpinComplete() {
    auto& prefs = engine::app().prefs();
    const int32_t day = TimerController::Inst ? TimerController::Inst->_collectCount : 1;
    prefs.setInt("collectcount", day + 1);
    prefs.flush();
    if (auto* lb = LeaderboardManager::Inst.get()) lb->AuthenticateAfterDailySpin();
}
