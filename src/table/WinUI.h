#pragma once
// The result screen: ranks the seats by deadwood, settles chips, counts wins and offers another
// hand or the way back to the lobby.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/Task.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
}  // namespace engine
class HUDPlayer;
class WinPlayer;

class WinUI : public engine::Component {
public:
    // The screen on display (one per hand).
    static engine::Ref<WinUI> Inst;

    engine::Ref<engine::Image> winLbl;               // title picture
    engine::Sprite _winSprite;                       // title shown when the player wins
    engine::Ref<engine::CanvasGroup> _blurBG;        // translucent background
    std::array<engine::Ref<WinPlayer>, 3> _players;  // rows
    std::array<engine::Ref<engine::Node>, 2> _refPlayers;  // row places of the two-player layout
    std::vector<engine::Ref<HUDPlayer>> gameUsers;   // the ranking

    // Builds the result screen as the last child of `parent`.
    static WinUI& Create(engine::Node& parent);

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Ranks the seats, picks the winner, counts the win and fills (and settles) every row.
    void SetPlayerDetail();
    // The buttons: "continue" (lobby) and "play" (another hand).
    void OnWinUIBtnClick(const std::string& str);
    // Opens the lobby.
    void LoadDashboard();

    // The ranking rule: compare-exchange (0,1), (0,2), (1,2) for three, (0,1) for two; entries swap
    // only on strictly more deadwood (ascending) or strictly less (descending).
    static void rankByDeadwood(std::vector<engine::Ref<HUDPlayer>>& users, bool highestFirst);

private:
    engine::Task OpenSequence();
    bool opened_ = false;
    bool chosen_ = false;
};
