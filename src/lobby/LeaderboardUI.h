#pragma once
// The leaderboard screen: the stored scores of the chip leaderboard, best first, the player's
// own row marked. It shows what LeaderboardManager last received from the play-games service.
#include <string>
#include <vector>

#include "engine/PlayGames.h"
#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class LeaderboardUI : public PopupScreen {
public:
    static engine::Ref<LeaderboardUI> Inst;
    static constexpr size_t kShownRows = 8;

    // Builds the screen as the top child of `parent` with the manager's current rows.
    static LeaderboardUI& Create(engine::Node& parent);
    // The rows shown: the best kShownRows, and the player's own row after them when it is lower.
    static std::vector<engine::LeaderboardRow> VisibleRows(const std::vector<engine::LeaderboardRow>& rows);
    void onDestroy() override;
};
