#pragma once
// Common behaviour of the lobby's pop-up screens: a dimmed backdrop that fades in on opening and out
// on closing, a framed panel with a title and a close button, which the back key presses while it is
// shown.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class Node;
class CanvasGroup;
class Text;
}  // namespace engine

// The back key's order among the open pop-ups, which closes only the one opened last. Pop-ups that are
// not PopupScreens (the quest list) take part through these calls as well.
namespace backkey {
// `screen` opened and closes on the back key from now on.
void opened(const engine::Component& screen);
// `screen` no longer takes the back key (it is closing or gone).
void closed(const engine::Component& screen);
// `screen` is being destroyed. Once no screen is left, the frame taken last is forgotten as well: a
// later engine counts its frames afresh (and may even sit at the same address).
void gone(const engine::Component& screen);
// True when the back key was pressed this frame and belongs to `screen`: it is the top open screen
// that takes the key, no other screen took it this frame and no rewarded video holds it. A true
// answer takes the key for this frame.
bool take(const engine::Component& screen);
}  // namespace backkey

class PopupScreen : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> _blurBG;  // dimmed backdrop (its alpha is animated)
    engine::Ref<engine::Node> panel;           // the framed body
    engine::Ref<engine::Text> titleText;       // the title on the panel's ribbon
    engine::Ref<engine::Button> closeButton;   // the panel's close button (a screen may hide it)
    float fadeInTime = 0.5f;                   // backdrop fade on opening
    float fadeOutTime = 0.4f;                  // backdrop fade on closing
    bool closeSound = true;                    // closing plays sound 0
    bool backPressesClose = true;              // false: the back key is taken while on top, and does nothing

    // Fades the backdrop out, then destroys the screen (sound 0 first).
    virtual void onCloseScreen();
    bool closing() const { return closing_; }

    void start() override;
    // The back key presses the close button of the screen opened last of those still open (a screen
    // opened over another closes first, the one under it on the next press). While that screen hides
    // its close button, cannot have it pressed or does not let the key press it, the key does nothing.
    void update() override;
    ~PopupScreen() override;

protected:
    // Builds backdrop, panel, title and close button on `root` (a full-canvas node).
    void buildFrame(engine::Node& root, const std::string& title, engine::Vec2 panelSize);
    // Hook after the fade-out, before the destroy.
    virtual void onClosed() {}

private:
    bool closing_ = false;
};
