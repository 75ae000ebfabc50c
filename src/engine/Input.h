#pragma once
// Pointer, keyboard and back-key input. Backends queue raw events; the engine routes them
// at the start of the next frame to the topmost active raycast target.
//
// A press goes to the first component, on the hit node or up its ancestors, whose
// onPointerDown returns true; the release goes to that same component, and a click follows
// when the pointer is released over it without a drag. Past dragThreshold the drag is offered
// the same way through onBeginDrag. Nothing under a CanvasGroup with interactable off hears
// anything (the hit still stops there, so input never falls through to what lies below).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/PointerEvent.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Component;
class InputField;

class Input {
public:
    // --- raw events from a backend or a test (canvas coordinates) -------------------
    void pointerDown(Vec2 pos);
    void pointerMove(Vec2 pos);
    void pointerUp(Vec2 pos);
    void wheel(float dy);
    // The device back key (Escape on desktop): reads as pressed during the next frame.
    void pressBack();
    // Keyboard text for the focused input field.
    void textInput(const std::string& utf8);
    void keyBackspace();
    void keySelectAll();  // Ctrl+A: the focused field selects its whole text
    void keyEnter();
    // Keys a screen may poll: the arrows, Enter (also after it ended a field's edit), Tab and
    // Shift+Tab, Space, the key-help key, and + and - (a speed control). The keyboard focus
    // (KeyFocus) reads what is left of them after the frame's updates.
    enum class Key { Up, Down, Enter, Left, Right, Tab, BackTab, Space, Help, Plus, Minus };
    void keyPress(Key key);
    // A letter or digit key (lower case), for shortcuts; not text (text comes by textInput).
    void keyChar(char c);

    // --- polled state ---------------------------------------------------------------
    bool backPressed() const { return backThisFrame_; }
    // Whether `key` was pressed since the previous frame.
    bool keyPressed(Key key) const { return (keysThisFrame_ & (1u << static_cast<unsigned>(key))) != 0; }
    // The same, and the press is used up: later readers of this frame no longer see it.
    bool takeKey(Key key);
    // Whether the shortcut key `c` ('a'..'z', '0'..'9') was pressed since the previous frame, and
    // its press used up. Never while an input field takes the typing.
    bool takeChar(char c);
    bool charPressed(char c) const;
    // Whether any key at all was pressed this frame (pointer use hides the focus ring, keys show it).
    bool anyKeyThisFrame() const { return keysThisFrame_ != 0 || charsThisFrame_ != 0; }
    // Whether this frame's Enter ended a field's edit (the keyboard focus leaves that Enter alone).
    bool enterEndedEdit() const { return enterEndedEdit_; }
    // Whether the pointer was pressed this frame.
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    Vec2 pointerPosition() const { return pointerPos_; }
    bool pointerHeld() const { return held_; }

    // The input switch: while off, pointer events reach nobody (the back key still reads).
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Pixels (canvas units) the pointer must travel before a press becomes a drag.
    float dragThreshold = 6.0f;

    // Topmost active raycast target under the point, or nullptr. Survivors of scene loads
    // count as drawn over the scene; a CanvasGroup with blocksRaycasts off hides its subtree.
    Node* hitTest(Vec2 pos) const;

    InputField* focusedField() const;
    void focus(InputField* field);

    // A tap on `target` as the pointer would make it at the node's centre (press, release,
    // click), without a hit test: what Enter does to the control the keyboard focus is on.
    void tap(Node& target);

    // --- engine side ----------------------------------------------------------------
    bool hasQueued() const { return !queue_.empty(); }
    bool backQueued() const { return backQueued_; }
    // Starts the input of a frame: the last frame's presses are forgotten and the queued events
    // are routed. Called by the engine every frame, most of them with nothing queued.
    void beginFrame() {
        backThisFrame_ = backQueued_;
        backQueued_ = false;
        keysThisFrame_ = 0;
        charsThisFrame_ = 0;
        pressedThisFrame_ = false;
        enterEndedEdit_ = false;
        if (!queue_.empty()) routeQueued();
    }
    void clear();       // forgets presses and drags (scene change)

private:
    struct Event { enum Kind { Down, Move, Up, Wheel, Back, Text, Backspace, SelectAll, Enter, KeyPress, Char } kind; Vec2 pos; float f = 0; std::string text; };
    void routeQueued();
    void routeDown(Vec2 pos);
    void routeMove(Vec2 pos);
    void routeUp(Vec2 pos);
    void routeWheel(float dy);
    std::vector<Event> queue_;
    std::vector<Event> batch_;  // the events being routed; kept to reuse its storage
    bool enabled_ = true;
    bool backQueued_ = false;
    bool backThisFrame_ = false;
    unsigned keysThisFrame_ = 0;
    uint64_t charsThisFrame_ = 0;  // bit i: 'a' + i for i < 26, '0' + (i - 26) after
    bool pressedThisFrame_ = false;
    bool enterEndedEdit_ = false;
    bool held_ = false;
    Vec2 pointerPos_{};
    Vec2 pressPos_{};
    bool dragging_ = false;
    bool dragTried_ = false;       // a drag was offered for this press (once per press)
    Ref<Node> pressTarget_;        // node hit on press
    Ref<Component> pressReceiver_; // component that took the press
    Ref<Component> dragReceiver_;  // component that took the drag
    Ref<Component> focus_;
    Ref<Component> lastClickReceiver_;  // for double-click counting
    int lastClickCount_ = 0;
    double lastClickTime_ = -1e9;
};

}  // namespace engine
