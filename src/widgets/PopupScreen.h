#pragma once
// Common behaviour of the lobby's pop-up screens: a dimmed backdrop that fades in on opening and out
// on closing, a framed panel with a title and a close button, and (optionally) the back key.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class CanvasGroup;
class Text;
}  // namespace engine

class PopupScreen : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> _blurBG;  // dimmed backdrop (its alpha is animated)
    engine::Ref<engine::Node> panel;           // the framed body
    engine::Ref<engine::Text> titleText;       // the title on the panel's ribbon
    float fadeInTime = 0.5f;                   // backdrop fade on opening
    float fadeOutTime = 0.4f;                  // backdrop fade on closing
    bool closeOnBack = false;                  // the device back key closes the screen
    bool closeSound = true;                    // closing plays sound 0

    // Fades the backdrop out, then destroys the screen (sound 0 first).
    virtual void onCloseScreen();
    bool closing() const { return closing_; }

    void start() override;
    // The back key closes only the screen opened last of those still open (a screen opened over
    // another closes first, the one under it on the next press).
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
