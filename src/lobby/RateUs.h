#pragma once
// The rate prompt: five stars, "submit" (remembers the rating and opens the store page) and "close".
#include <array>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Image;
}

class RateUs : public PopupScreen {
public:
    std::array<engine::Ref<engine::Image>, 5> star;        // the stars, tinted lit or unlit
    std::array<engine::Ref<engine::Node>, 5> starShadow;   // their glow, shown while lit
    engine::Color _clr[2] = {engine::Color::rgba8(255, 200, 40), engine::Color::rgba8(110, 118, 130)};  // lit, unlit
    int chosenStar = -1;  // the last star tapped (-1: none yet, so nothing has been rated)

    // Builds the prompt as the top child of `parent`.
    static RateUs& Create(engine::Node& parent);
    // Lights stars 0.._star.
    void OnStarClick(int _star);
    // "submit" (thanks the player once a star was chosen) or "close".
    void OnrateUsClick(const std::string& command);
    // Fades the backdrop out and removes the prompt 0.3 s after the tap.
    void onCloseScreen() override;
};
