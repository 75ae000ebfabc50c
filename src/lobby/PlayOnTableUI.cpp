#include "lobby/PlayOnTableUI.h"

#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyWidgets.h"
#include "lobby/PlayonTableCell.h"
#include "state/GS.h"

namespace {
// Sets the pair of ticks so that exactly the chosen one shows.
void setTicks(const std::array<engine::Ref<engine::Node>, 2>& ticks, bool first, bool second) {
    if (auto* t = ticks[0].get()) t->setActive(first);
    if (auto* t = ticks[1].get()) t->setActive(second);
}
}  // namespace

PlayOnTableUI& PlayOnTableUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("PlayOnTableUI");
    auto& ui = root.addComponent<PlayOnTableUI>();
    ui.fadeInTime = 0.6f;
    ui.buildFrame(root, "Play On Table", {1000, 600});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<PlayOnTableUI>();

    lobbyui::text(panel, "ModeLabel", "Mode", 28, {220, 40}, {-370, 170, 0}, lobbyui::kPanelHeading).bold =
        true;
    ui.modeTickMark[0] = lobbyui::tickOption(panel, "Classic", "Classic", {-370, 120, 0}, [self] {
                             if (auto* u = self.get()) u->OnModeSelect(0);
                         }).ref();
    ui.modeTickMark[1] = lobbyui::tickOption(panel, "NoKnock", "No Knock", {-370, 66, 0}, [self] {
                             if (auto* u = self.get()) u->OnModeSelect(1);
                         }).ref();
    lobbyui::text(panel, "SeatLabel", "Players", 28, {220, 40}, {-370, -10, 0}, lobbyui::kPanelHeading)
        .bold = true;
    ui.playerTickMark[0] = lobbyui::tickOption(panel, "Seats2", "2 Players", {-370, -60, 0}, [self] {
                               if (auto* u = self.get()) u->OnPlayerSelect(2);
                           }).ref();
    ui.playerTickMark[1] = lobbyui::tickOption(panel, "Seats3", "3 Players", {-370, -114, 0}, [self] {
                               if (auto* u = self.get()) u->OnPlayerSelect(3);
                           }).ref();

    engine::Node& cells = panel.createChild("Cells");
    cells.setSize({720, 420});
    cells.setLocalPosition({110, -30, 0});
    ui._cellParent = cells.ref();
    return ui;
}

void PlayOnTableUI::start() {
    GS* gs = GS::Inst.get();
    if (gs) {
        setTicks(playerTickMark, gs->totalPlayer == 2, gs->totalPlayer == 3);
        setTicks(modeTickMark, gs->_gameMode == gameMode::Classic, gs->_gameMode == gameMode::NoKnock);
    }
    PopupScreen::start();
    engine::Node* parent = _cellParent.get();
    if (!parent) return;
    // Four to a line, centred in the container.
    constexpr int kPerLine = 4;
    constexpr float kDx = 180, kDy = 112;
    for (size_t i = 0; i < playOnTableBoot.size(); ++i) {
        const int col = static_cast<int>(i % kPerLine), line = static_cast<int>(i / kPerLine);
        const engine::Vec3 pos{(col - (kPerLine - 1) / 2.0f) * kDx, 112 - line * kDy, 0};
        PlayonTableCell::Create(*parent, playOnTableBoot[i], pos);
    }
}

void PlayOnTableUI::OnPlayerSelect(int32_t seats) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    setTicks(playerTickMark, seats == 2, seats == 3);
    if (gs) gs->totalPlayer = seats;
}

void PlayOnTableUI::OnModeSelect(int32_t mode) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    setTicks(modeTickMark, mode == 0, mode == 1);
    if (gs) gs->_gameMode = static_cast<gameMode>(mode);
}
