#pragma once
// Keyboard focus: a ring on one control of the topmost screen, moved with Tab / Shift+Tab (reading
// order) and the arrow keys (the nearest control that way), pressed with Enter or Space as a tap
// would press it. A focused slider moves with Left and Right.
//
// A control is a node with a component that accepts the focus (Component::acceptsKeyFocus) and that
// the pointer could reach: a tap on part of it would land on it and not on a pop-up over it. A
// control inside a scroll view may be scrolled out of sight; focusing it scrolls it into view.
//
// The ring shows from the first navigation key and hides when the pointer is pressed, so a player
// who never touches the keyboard sees the screens exactly as before. The engine runs it after the
// frame's updates, on the keys no screen took (Input::takeKey).
#include <optional>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class KeyFocus {
public:
    // Reads the frame's remaining keys and moves or presses the focus. Called by the engine every
    // frame; most have no key and no ring on show, and those return at once.
    void update(Input& input, Node& sceneRoot, Node& persistentRoot) {
        if (visible_ || input.anyKeyThisFrame()) refresh(input, sceneRoot, persistentRoot);
    }

    // The focused control, or null.
    Node* focused() const;
    // Whether the ring is on screen.
    bool ringVisible() const { return visible_ && focused() != nullptr; }
    // The ring's rectangle in canvas units (the focused node's, a little larger), when it is shown.
    std::optional<Rect> ringRect() const;

    // Puts the focus (and the ring) on a node, as a shortcut that picks a control does.
    void focus(Node& node);
    // Takes the ring off the screen (the focus is kept for the next navigation key).
    void hide() { visible_ = false; }

    // Whether the focus may rest on `node` now: it accepts the focus and a tap could reach it.
    static bool reachable(const Input& input, const Node& node);
    // The controls the focus may move to now, in reading order (top to bottom, left to right).
    static std::vector<Node*> controls(Input& input, Node& sceneRoot, Node& persistentRoot);
    // The control nearest to `from` in a direction (unit steps: {1,0} right, {0,1} up), or null.
    static Node* nearestToward(const std::vector<Node*>& controls, const Node& from, Vec2 direction);

    // How much larger than its control the ring is, on every side, in canvas units.
    static constexpr float kRingMargin = 5.0f;
    // The dark edge drawn around the ring, and how far ring and edge reach past the control: the
    // room a control needs on each side to keep its ring off its neighbours.
    static constexpr float kRingEdge = 2.0f;
    static constexpr float kRingReach = kRingMargin + kRingEdge;

private:
    // update() on a frame with a key or with the ring on show.
    void refresh(Input& input, Node& sceneRoot, Node& persistentRoot);
    bool move(Input& input, Node& sceneRoot, Node& persistentRoot);
    void setFocus(Node* n);

    Ref<Node> focused_;
    bool visible_ = false;
    std::optional<Vec2> lastCentre_;  // where the focus was, for when its control goes away
    std::vector<Ref<Node>> covered_;  // controls a screen opened over, the latest last
    static constexpr size_t kCoveredDepth = 8;
};

}  // namespace engine
