#pragma once
// The tonk hammer: swings down (with reduced motion: fades in where it strikes), strikes with its
// sound, then opens the result screen.
#include <string>

#include "engine/Component.h"

namespace engine {
class Node;
}

class TonkHammer : public engine::Component {
public:
    // Seconds from creation to the blow.
    static constexpr double kSwing = 0.45;
    // With reduced motion: seconds of the fade in place of the swing.
    static constexpr double kFade = 0.15;
    // The hammer's angle at the blow.
    static constexpr float kStrikeAngle = -15;

    std::string _hammerHit = "sfx_hammer";  // the hit sound

    // Builds the hammer template as the last child of `parent`.
    static TonkHammer& Create(engine::Node& parent);
    // Starts the swing.
    void start() override;
    // The blow: plays the hit sound (when sound is on) and opens the result screen 1.5 s later.
    void Tonk();
    // Opens the result screen and removes the hammer 0.5 s later.
    void WinDeclareScreen();

private:
    void setAlpha(float a);
};
