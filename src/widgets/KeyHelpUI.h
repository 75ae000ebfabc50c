#pragma once
// The keys page: every key the game answers to, anywhere and at the table. F1 or "?" opens it
// from any screen (KeyHelpHotkey); the settings open it too.
#include <array>
#include <string_view>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

struct KeyHelpLine {
    std::string_view keys;
    std::string_view action;
};

class KeyHelpUI : public PopupScreen {
public:
    static engine::Ref<KeyHelpUI> Inst;

    // Anywhere, then at the table.
    static constexpr std::array<KeyHelpLine, 7> kEverywhere{{
        {"Tab, Shift+Tab", "next, previous control"},
        {"Arrow keys", "move the focus that way"},
        {"Enter, Space", "press the control in focus"},
        {"Escape", "back, close this screen"},
        {"F1, ?", "this page"},
        {"F11", "full screen on or off"},
        {"Ctrl+A", "select a text field's text"},
    }};
    static constexpr std::array<KeyHelpLine, 9> kAtTheTable{{
        {"D", "draw from the deck"},
        {"O", "take the open card"},
        {"1 ... 9, 0", "select the card there"},
        {"S", "spread the selected cards"},
        {"H", "places to hit, or the hint"},
        {"X", "discard the chosen card"},
        {"K", "knock"},
        {"R", "sort the hand"},
        {"M", "the robots' last moves"},
    }};

    // Builds the screen as the top child of `parent`.
    static KeyHelpUI& Create(engine::Node& parent);
    void onDestroy() override;
};

// Opens the keys page on F1 or "?" wherever the player is (one page at a time).
class KeyHelpHotkey : public engine::Component {
public:
    static engine::Ref<KeyHelpHotkey> Inst;
    // The one hotkey; it survives scene loads.
    static KeyHelpHotkey& ensure();
    KeyHelpHotkey() { updateOnKeysOnly(); }
    void awake() override;
    void update() override;
    void onDestroy() override;
};
