#include "lobby/EarnFreeChips.h"

#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<EarnFreeChips> EarnFreeChips::Inst;

EarnFreeChips& EarnFreeChips::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("EarnFreeChips");
    auto& ui = root.addComponent<EarnFreeChips>();
    Inst = ui.ref<EarnFreeChips>();
    ui.closeOnBack = true;
    ui.buildFrame(root, "Free Chips", {640, 400});
    auto self = ui.ref<EarnFreeChips>();
    lobbyui::text(*ui.panel, "Offer", "Watch a short video to earn free chips.", 28, {540, 80}, {0, 50, 0},
                  lobbyui::kPanelInk)
        .wrap = true;
    lobbyui::button(*ui.panel, "Reward", LobbyArt::kButtonGreen, "Watch", {220, 70}, {0, -90, 0}, [self] {
        if (auto* u = self.get()) u->OnFreeChipsBtnClick("reward");
    });
    return ui;
}

void EarnFreeChips::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void EarnFreeChips::OnFreeChipsBtnClick(const std::string& command) {
    if (command == "reward") {
        if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
        AlertUI& a = AlertUI::Open(lobbyui::popupParent(), "Watch Video", "Watch Video for get free chips!", {1, 11});
        (void)a;
    } else if (command == "close") {
        onCloseScreen();
    }
}
