#include "lobby/RateUs.h"

#include "bonus/LocalClock.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

RateUs& RateUs::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("RateUs");
    auto& ui = root.addComponent<RateUs>();
    ui.closeSound = false;
    ui.buildFrame(root, "Rate Us", {640, 400});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<RateUs>();
    lobbyui::text(panel, "Ask", "Enjoying the game? Tell us with a rating!", 28, {560, 60}, {0, 90, 0},
                  lobbyui::kPanelInk)
        .wrap = true;
    for (int i = 0; i < 5; ++i) {
        auto& b = lobbyui::button(panel, "Star" + std::to_string(i), LobbyArt::kLevelStar, "", {72, 72},
                                  {(i - 2) * 90.0f, 0, 0}, [self, i] {
                                      if (auto* u = self.get()) u->OnStarClick(i);
                                  });
        ui.star[static_cast<size_t>(i)] = b.node().getComponent<engine::Image>()->ref<engine::Image>();
    }
    lobbyui::button(panel, "Submit", LobbyArt::kButtonGreen, "Submit", {200, 64}, {0, -120, 0}, [self] {
        if (auto* u = self.get()) u->OnrateUsClick("submit");
    });
    return ui;
}

void RateUs::onCloseScreen() {
    if (closing()) return;
    PopupScreen::onCloseScreen();  // starts the 0.4 s fade
    invoke(0.3, [this] { node().destroy(); }, "DestroyPrompt");
}

void RateUs::OnStarClick(int _star) {
    for (int i = 0; i < 5; ++i)
        if (auto* s = star[static_cast<size_t>(i)].get())
            s->color = i <= _star ? engine::Color::white() : engine::Color{0.45f, 0.45f, 0.45f, 1};
}

void RateUs::OnrateUsClick(const std::string& command) {
    if (command == "submit") {
        auto& prefs = engine::app().prefs();
        prefs.setInt("rate", 1);
        prefs.setString("rateDate", LocalClock::format(LocalClock::now()));
        prefs.flush();
        if (auto* gs = GS::Inst.get(); gs && !gs->getShareRateUrl().empty())
            engine::app().platform().openUrl(gs->getShareRateUrl());
    } else if (command == "close") {
        onCloseScreen();
    }
}
