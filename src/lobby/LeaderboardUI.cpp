#include "lobby/LeaderboardUI.h"

#include "engine/ui/Text.h"
#include "services/LeaderboardManager.h"
#include "state/GS.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<LeaderboardUI> LeaderboardUI::Inst;

std::vector<engine::LeaderboardRow> LeaderboardUI::VisibleRows(const std::vector<engine::LeaderboardRow>& rows) {
    std::vector<engine::LeaderboardRow> out(rows.begin(), rows.begin() + static_cast<long>(std::min(rows.size(), kShownRows)));
    for (size_t i = kShownRows; i < rows.size(); ++i)
        if (rows[i].isPlayer) out.push_back(rows[i]);
    return out;
}

LeaderboardUI& LeaderboardUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("LeaderboardUI");
    auto& ui = root.addComponent<LeaderboardUI>();
    Inst = ui.ref<LeaderboardUI>();
    ui.buildFrame(root, "Leaderboard", {640, 520});
    engine::Node& panel = *ui.panel;

    const auto* lb = LeaderboardManager::Inst.get();
    const auto rows = VisibleRows(lb ? lb->leaderboardRows : std::vector<engine::LeaderboardRow>{});
    if (rows.empty())
        lobbyui::text(panel, "Empty", "No scores yet", 28, {500, 40}, {0, 40, 0}, lobbyui::kPanelInk);
    float y = 150;
    for (size_t i = 0; i < rows.size(); ++i, y -= 42) {
        const auto& r = rows[i];
        const engine::Color ink = r.isPlayer ? lobbyui::kPanelValue : lobbyui::kPanelInk;
        engine::Node& row = panel.createChild("Row" + std::to_string(i));
        row.setLocalPosition({0, y, 0});
        if (r.isPlayer) lobbyui::image(row, "Mark", "", {560, 38}, {0, 0, 0}, engine::Color::rgba8(255, 255, 255, 40));
        auto& rank = lobbyui::text(row, "Rank", std::to_string(r.rank), 26, {70, 36}, {-240, 0, 0}, ink);
        rank.align = engine::Text::Align::Right;
        auto& name = lobbyui::text(row, "Name", r.isPlayer ? r.playerName + " (you)" : r.playerName, 26, {300, 36},
                                   {-30, 0, 0}, ink);
        name.align = engine::Text::Align::Left;
        auto& score = lobbyui::text(row, "Score", GS::FormatNumber(r.score), 26, {160, 36}, {190, 0, 0}, ink);
        score.align = engine::Text::Align::Right;
    }
    return ui;
}

void LeaderboardUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}
