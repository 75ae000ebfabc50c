#pragma once
// The one generic pop-up: a title, a message and a row of command buttons the caller picks.
#include <array>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class CanvasGroup;
class Text;
}  // namespace engine

class AlertUI : public engine::Component {
public:
    // Number of button slots in the template's row.
    static constexpr int kSlotCount = 12;
    // Command each slot's button sends ("" = the slot has no binding).
    static const std::array<const char*, kSlotCount>& SlotCommands();

    engine::Ref<engine::Node> _rect;            // the panel, scaled up on opening and down on closing
    engine::Ref<engine::CanvasGroup> _blurBG;   // dimmed background
    engine::Ref<engine::Text> Title;            // title text
    engine::Ref<engine::Text> Msg;              // message text
    std::array<engine::Ref<engine::Node>, kSlotCount> ButtonObjs;  // button row, all hidden at creation
    engine::Ref<engine::Node> _rewardImgObj;    // picture slot of the template (unused)

    // Builds the alert template as the last child of `parent`; every slot starts hidden.
    static AlertUI& Create(engine::Node& parent);
    // Creates an alert under `parent` with a title, a message and the given slots shown.
    static AlertUI& Open(engine::Node& parent, const std::string& title, const std::string& msg,
                         std::initializer_list<int> slots);

    // The leaderboard entry of the lobby and the table: the leaderboard when the player is signed
    // in, otherwise the "Leaderboard" prompt offering the sign-in (never nothing).
    static void OpenLeaderboard(engine::Node& parent);

    // Sets title and message at once.
    void Init(const std::string& title, const std::string& msg);
    // Shows or hides one button slot (out-of-range slots are ignored).
    void ShowSlot(int slot, bool shown = true);
    // Relabels one button slot (a question of the caller's own, e.g. Resume / Leave).
    void SetSlotLabel(int slot, const std::string& label);
    // When set, a button's command goes here first; true means it was handled.
    std::function<bool(const std::string& command)> onCommand;
    // Carries out a button's command (see SlotCommands); unknown commands do nothing.
    void OnAlertBtnClick(const std::string& command);
    // Scales the panel away, then destroys the pop-up.
    void onCloseScreen();
    // Delayed scene changes of "continue" and "exit".
    void LoadPlayScene();
    void LoadDashboard();

    // An alert has no close button: while it is open the back key does nothing, and reaches no
    // screen under it either.
    void start() override;
    ~AlertUI() override;

private:
    engine::Task OpenSequence();
    bool closing_ = false;
};
