#include "widgets/HelpUI.h"

#include <algorithm>
#include <array>

#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<HelpUI> HelpUI::Inst;

namespace {
const std::array<std::string, 5> kPages = {
    "Each seat pays the boot. Everyone gets five cards. On your turn draw from the deck or take the open card, "
    "lay spreads, hit cards onto spreads, then discard one card.",
    "A spread is three or more cards: a run of one suit in order, or three or four cards of one value.",
    "A hit lays one card onto any spread on the table so that it stays a valid spread.",
    "A hand ends when the deck runs out, when someone knocks, or when someone empties their hand (a tonk). "
    "The lowest deadwood - the value of the cards left in hand - wins.",
    "Classic tables let you knock; at No Knock tables only the robots may knock. A knocker who does not win "
    "pays a penalty.",
};
}  // namespace

const std::string& HelpUI::PageText(int page) { return kPages[static_cast<size_t>(std::clamp(page, 0, 4))]; }

HelpUI& HelpUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("HelpUI");
    auto& ui = root.addComponent<HelpUI>();
    Inst = ui.ref<HelpUI>();
    ui.closeOnBack = true;
    ui.buildFrame(root, "Rules", {820, 500});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<HelpUI>();
    auto& t = lobbyui::text(panel, "Page", "", 28, {700, 280}, {0, 20, 0}, lobbyui::kPanelInk);
    t.wrap = true;
    ui.pageText = t.ref<engine::Text>();
    lobbyui::button(panel, "Back", LobbyArt::kButtonBlue, "Back", {180, 60}, {-150, -190, 0}, [self] {
        if (auto* u = self.get()) u->OnHelpBtnClick("back");
    });
    lobbyui::button(panel, "Next", LobbyArt::kButtonGreen, "Next", {180, 60}, {150, -190, 0}, [self] {
        if (auto* u = self.get()) u->OnHelpBtnClick("next");
    });
    return ui;
}

void HelpUI::start() {
    PopupScreen::start();
    if (auto* t = pageText.get()) t->text = PageText(static_cast<int>(page));
}

void HelpUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void HelpUI::OnHelpBtnClick(const std::string& command) {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
    if (command == "next" && page < noOfPage) page += 1;
    else if (command == "back" && page > 0) page -= 1;
    else if (command == "close") onCloseScreen();
    if (auto* t = pageText.get()) t->text = PageText(static_cast<int>(page));
}
