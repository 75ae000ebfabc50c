#include "lobby/RateUs.h"

#include <string>

#include "bonus/BonusArt.h"
#include "bonus/LocalClock.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

namespace {
constexpr const char* kThanks = "Thank you for rating!";
}  // namespace

RateUs& RateUs::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("RateUs");
    auto& ui = root.addComponent<RateUs>();
    ui.closeSound = false;
    ui.backPressesClose = false;  // the prompt closes only by its close button
    BonusArt::registerSprites();
    ui.buildFrame(root, "Rate Us", {640, 400});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<RateUs>();
    lobbyui::text(panel, "Ask", "Enjoying the game? Tell us with a rating!", 28, {560, 60}, {0, 90, 0},
                  lobbyui::kPanelInk)
        .wrap = true;
    for (int i = 0; i < 5; ++i) {
        const engine::Vec3 at{(i - 2) * 96.0f, 0, 0};
        auto& glow = lobbyui::image(panel, "StarShadow" + std::to_string(i), BonusArt::kRateStarShadow, {104, 104}, at);
        glow.raycastTarget = false;
        glow.node().setActive(false);
        ui.starShadow[static_cast<size_t>(i)] = glow.node().ref();
        auto& b = lobbyui::button(panel, "Star" + std::to_string(i), BonusArt::kRateStar, "", {80, 80}, at, [self, i] {
            if (auto* u = self.get()) u->OnStarClick(i);
        });
        auto& img = *b.node().getComponent<engine::Image>();
        img.color = ui._clr[1];
        ui.star[static_cast<size_t>(i)] = img.ref<engine::Image>();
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
    chosenStar = _star;
    for (int i = 0; i < 5; ++i) {
        const bool lit = i <= _star;
        if (auto* s = star[static_cast<size_t>(i)].get()) s->color = _clr[lit ? 0 : 1];
        if (auto* g = starShadow[static_cast<size_t>(i)].get()) g->setActive(lit);
    }
}

void RateUs::OnrateUsClick(const std::string& command) {
    if (command == "submit") {
        auto& prefs = engine::app().prefs();
        prefs.setInt("rate", 1);
        prefs.setString("rateDate", LocalClock::format(LocalClock::now()));
        prefs.flush();
        const bool opened = lobbyui::openRateLink();
        // Thanks only for a rating given: a star chosen before the submit.
        if (chosenStar >= 0) GS::ShowToastMsg(opened ? kThanks : std::string(kThanks) + " " + lobbyui::kNoStorePage, 2);
        else if (!opened) GS::ShowToastMsg(lobbyui::kNoStorePage, 2);
    } else if (command == "close") {
        onCloseScreen();
    }
}
