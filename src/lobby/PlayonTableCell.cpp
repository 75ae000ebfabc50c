#include "lobby/PlayonTableCell.h"

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

PlayonTableCell& PlayonTableCell::Create(engine::Node& parent, int64_t boot, engine::Vec3 pos) {
    auto& img = lobbyui::image(parent, "Row", LobbyArt::kTableRow, {170, 96}, pos);
    auto& cell = img.node().addComponent<PlayonTableCell>();
    cell._bootAmount = boot;
    lobbyui::image(img.node(), "Chip", LobbyArt::kChipIcon, {30, 30}, {0, 22, 0}).raycastTarget = false;
    auto& t = lobbyui::text(img.node(), "Boot", GS::FormatNumber(boot), 28, {150, 36}, {0, -16, 0});
    t.bold = true;
    cell.bootAmount = t.ref<engine::Text>();
    auto& b = img.node().addComponent<engine::Button>();
    auto self = cell.ref<PlayonTableCell>();
    b.addListener([self] {
        if (auto* c = self.get()) c->OnPlayOntableClick();
    });
    return cell;
}

void PlayonTableCell::OnPlayOntableClick() {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->PlaySFX(0);
    if (gs->myProfile.userChip > _bootAmount) {
        gs->boot_amount = _bootAmount;
        gs->tableStrength.reset();  // the robots of the setting
        lobbyui::startTableSoon();
    } else {
        AlertUI::Open(lobbyui::popupParent(), "Alert", "You do not have enough chips to play!", {2});
    }
}
