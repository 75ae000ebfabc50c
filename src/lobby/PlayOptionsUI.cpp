#include "lobby/PlayOptionsUI.h"

#include "bonus/BonusArt.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<PlayOptionsUI> PlayOptionsUI::Inst;

PlayOptionsUI& PlayOptionsUI::Create(engine::Node& parent) {
    BonusArt::registerSprites();
    engine::Node& root = parent.createChild("PlayOptionsUI");
    auto& ui = root.addComponent<PlayOptionsUI>();
    Inst = ui.ref<PlayOptionsUI>();
    ui.buildFrame(root, "Play options", {680, 620});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<PlayOptionsUI>();
    auto on = [self](const char* cmd) {
        return [self, cmd] {
            if (auto* u = self.get()) u->OnOptionClick(cmd);
        };
    };
    ui.toggleSprite = {engine::Sprite{BonusArt::kToggleOn}, engine::Sprite{BonusArt::kToggleOff}};
    auto row = [&](const char* name, const char* label, float y) {
        lobbyui::image(panel, std::string(name) + "Row", BonusArt::kStatPlate, {560, 70}, {0, y, 0}).raycastTarget = false;
        auto& t = lobbyui::text(panel, std::string(name) + "Label", label, 28, {330, 40}, {-95, y, 0}, lobbyui::kPanelInk);
        t.align = engine::Text::Align::Left;
        t.bold = true;
    };
    auto toggle = [&](const char* name, float y, const char* cmd) {
        return lobbyui::button(panel, name, BonusArt::kToggleOn, "", {104, 52}, {200, y, 0}, on(cmd))
            .node().getComponent<engine::Image>()->ref<engine::Image>();
    };
    row("FourColour", "Four-colour deck", 190);
    ui.fourColourImage = toggle("FourColour", 190, "fourcolour");
    row("LargeCards", "Large cards", 110);
    ui.largeCardsImage = toggle("LargeCards", 110, "largecards");
    row("ReducedMotion", "Reduced motion", 30);
    ui.reducedMotionImage = toggle("ReducedMotion", 30, "reducedmotion");
    row("Speed", "Animation speed", -50);
    lobbyui::button(panel, "Slower", LobbyArt::kButtonBlue, "-", {56, 52}, {105, -50, 0}, on("slower"));
    auto& speed = lobbyui::text(panel, "SpeedValue", "", 28, {90, 40}, {173, -50, 0}, lobbyui::kPanelHeading);
    speed.bold = true;
    ui.speedText = speed.ref<engine::Text>();
    lobbyui::button(panel, "Faster", LobbyArt::kButtonBlue, "+", {56, 52}, {241, -50, 0}, on("faster"));
    // Full screen only where there is a window to switch (F11 does the same).
    if (engine::app().display().available()) {
        row("Fullscreen", "Full screen", -130);
        ui.fullscreenImage = toggle("Fullscreen", -130, "fullscreen");
    }
    lobbyui::button(panel, "Keys", LobbyArt::kButtonGreen, "Keys", {220, 64}, {0, -225, 0}, on("keys"));
    return ui;
}

void PlayOptionsUI::start() {
    PopupScreen::start();
    refresh();
}

void PlayOptionsUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void PlayOptionsUI::refresh() {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    const PlayOptions& o = gs->playOptions;
    if (auto* i = fourColourImage.get()) i->sprite = toggleSprite[o.fourColourDeck ? 0 : 1];
    if (auto* i = largeCardsImage.get()) i->sprite = toggleSprite[o.largeCards ? 0 : 1];
    if (auto* i = reducedMotionImage.get()) i->sprite = toggleSprite[o.reducedMotion ? 0 : 1];
    if (auto* t = speedText.get()) t->text = PlayOptions::speedLabel(o.speedPercent);
    const engine::DisplayControl& d = engine::app().display();
    if (auto* i = fullscreenImage.get(); i && d.available()) i->sprite = toggleSprite[d.isFullscreen() ? 0 : 1];
}

void PlayOptionsUI::OnOptionClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->PlaySFX(0);
    PlayOptions o = gs->playOptions;
    if (command == "fourcolour") o.fourColourDeck = !o.fourColourDeck;
    else if (command == "largecards") o.largeCards = !o.largeCards;
    else if (command == "reducedmotion") o.reducedMotion = !o.reducedMotion;
    else if (command == "slower") o.speedPercent = PlayOptions::stepSpeed(o.speedPercent, -1);
    else if (command == "faster") o.speedPercent = PlayOptions::stepSpeed(o.speedPercent, +1);
    else if (command == "keys" && gs->keyHelpPrefeb) gs->keyHelpPrefeb(lobbyui::popupParent());
    else if (command == "fullscreen") {
        // The window keeps this itself, with its size and place.
        const engine::DisplayControl& d = engine::app().display();
        if (d.available()) d.setFullscreen(!d.isFullscreen());
    }
    gs->setPlayOptions(o);
    refresh();
}
