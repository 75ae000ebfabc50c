#pragma once
// The options for seeing and playing, opened from the settings: four-colour deck, large cards,
// reduced motion, the animation speed, full screen, and the keys page. Each switch takes effect at
// once and is stored with the other settings.
#include <array>
#include <string>

#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class PlayOptionsUI : public PopupScreen {
public:
    static engine::Ref<PlayOptionsUI> Inst;

    engine::Ref<engine::Image> fourColourImage, largeCardsImage, reducedMotionImage, fullscreenImage;
    engine::Ref<engine::Text> speedText;
    std::array<engine::Sprite, 2> toggleSprite;  // on, off

    // Builds the screen as the top child of `parent`.
    static PlayOptionsUI& Create(engine::Node& parent);
    // "fourcolour", "largecards", "reducedmotion", "slower", "faster", "fullscreen", "keys".
    void OnOptionClick(const std::string& command);
    // Shows the stored options.
    void refresh();

    void start() override;
    void onDestroy() override;
};
