#pragma once
// The rate prompt: five stars, "submit" (remembers the rating and opens the store page) and "close".
#include <array>
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Image;
}

class RateUs : public PopupScreen {
public:
    std::array<engine::Ref<engine::Image>, 5> star;

    // Builds the prompt as the top child of `parent`.
    static RateUs& Create(engine::Node& parent);
    // Lights stars 0.._star.
    void OnStarClick(int _star);
    // "submit" or "close".
    void OnrateUsClick(const std::string& command);
    // Fades the backdrop out and removes the prompt 0.3 s after the tap.
    void onCloseScreen() override;
};
