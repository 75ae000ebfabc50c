#include "lobby/EarnFreeChips.h"

#include "engine/ui/Text.h"
#include "state/GS.h"
#include "widgets/AlertUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<EarnFreeChips> EarnFreeChips::Inst;

EarnFreeChips& EarnFreeChips::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("EarnFreeChips");
    auto& ui = root.addComponent<EarnFreeChips>();
    Inst = ui.ref<EarnFreeChips>();
    ui.buildFrame(root, "Free Chips", {680, 420});
    auto self = ui.ref<EarnFreeChips>();
    auto command = [self](const char* c) {
        return [self, c] {
            if (auto* u = self.get()) u->OnFreeChipsBtnClick(c);
        };
    };
    lobbyui::text(*ui.panel, "Offer", "Spin the wheel for free, or watch a short video to earn free chips.", 28,
                  {580, 90}, {0, 50, 0}, lobbyui::kPanelInk)
        .wrap = true;
    lobbyui::button(*ui.panel, "Free", LobbyArt::kButtonBlue, "Free Spin", {240, 70}, {-140, -90, 0}, command("free"));
    lobbyui::button(*ui.panel, "Reward", LobbyArt::kButtonGreen, "Watch Video", {240, 70}, {140, -90, 0},
                    command("reward"));
    return ui;
}

void EarnFreeChips::onDestroy() {
    if (!Inst.get()) Inst.reset();
}

void EarnFreeChips::OnFreeChipsBtnClick(const std::string& command) {
    if (command == "close") {
        onCloseScreen();  // with the button sound
        return;
    }
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    if (command == "free") {
        if (gs && gs->freeRoulleteprefeb) gs->freeRoulleteprefeb(lobbyui::popupParent());
        closeSound = false;  // this command's sound has played
        onCloseScreen();
    } else if (command == "reward") {
        AlertUI::Open(lobbyui::popupParent(), "Watch Video", "Watch Video for get free chips!", {1, 11});
    }
}
