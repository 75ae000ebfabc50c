#include "bonus/FreeRoulleteUI.h"

#include <vector>

#include "bonus/SpinWheel.h"
#include "bonus/WheelRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<FreeRoulleteUI> FreeRoulleteUI::Inst;

FreeRoulleteUI& FreeRoulleteUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("FreeRoulleteUI");
    auto& ui = root.addComponent<FreeRoulleteUI>();
    Inst = ui.ref<FreeRoulleteUI>();
    ui.fadeInTime = 0.5f;
    ui.fadeOutTime = 0.5f;
    ui.buildFrame(root, "Free Spin", {720, 650});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<FreeRoulleteUI>();
    SpinWheel& w = SpinWheel::Build(panel, {0, 40, 0}, 420,
                                    std::vector<int32_t>(wheel_rules::kPrizes.begin(), wheel_rules::kPrizes.end()),
                                    "SPIN");
    w.onSpinEnded = [self] {
        if (auto* u = self.get()) u->payPrize();
    };
    ui.wheel = w.ref<SpinWheel>();
    if (auto* b = w.spinBTN.get()) ui.SpinButton = b->node().ref();
    auto& video = lobbyui::button(panel, "Watch", LobbyArt::kButtonGreen, "Watch Video", {280, 70},
                                  {0, w.node().localPosition().y - 210 - 62, 0}, [self] {
                                      if (auto* u = self.get()) u->OnFreeBonusBtnClick("reward");
                                  });
    ui.VideoButton = video.node().ref();
    return ui;
}

void FreeRoulleteUI::start() {
    PopupScreen::start();
    if (auto* v = VideoButton.get()) v->setActive(true);
    if (auto* s = SpinButton.get()) s->setActive(false);
}

void FreeRoulleteUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void FreeRoulleteUI::OnFreeBonusBtnClick(const std::string& command) {
    if (command == "reward") {
        if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
        // The alert's "watch" plays a rewarded video; its reward comes back through SpinWeel.
        AlertUI::Open(lobbyui::popupParent(), "Watch Video", "Watch Video for get free spin!", {1, 11});
    } else if (command == "close") {
        onCloseScreen();
    }
}

void FreeRoulleteUI::SpinWeel() {
    if (closing()) return;
    if (auto* v = VideoButton.get()) v->setActive(false);
    if (auto* s = SpinButton.get()) s->setActive(true);
    if (auto* w = wheel.get()) {
        showCloseButton(false);
        w->OnSpinBtnClick();
    }
}

void FreeRoulleteUI::showCloseButton(bool shown) {
    if (engine::Node* p = panel.get())
        if (engine::Node* close = p->find("Close")) close->setActive(shown);
}

void FreeRoulleteUI::payPrize() {
    SpinWheel* w = wheel.get();
    GS* gs = GS::Inst.get();
    if (!w || !gs) return;
    gs->PlaySFX(2);
    gs->addChips(w->prizeValue);
    GS::ShowToastMsg(std::to_string(w->prizeValue) + " added to your account.", 3);
    if (auto* t = w->spintxt.get()) t->text = "Spin\nAgain";
    showCloseButton(true);
    OnSpinCompleted();
}

void FreeRoulleteUI::OnSpinCompleted() {
    invoke(3.0, [this] { node().destroy(); }, "CloseAfterSpin");
}
