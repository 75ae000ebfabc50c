#pragma once
// The more-games pop-up: one row per promoted game (icon, name, "Play"), in a scrolled list.
#include <array>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "state/MoreGames.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class IMGLoader;

// One row: the game's icon (a placeholder until it loads) and name; tapping opens its link.
class MoregameCell : public engine::Component {
public:
    engine::Ref<IMGLoader> _img;
    std::array<engine::Sprite, 1> _icons;  // placeholder pictures
    engine::Ref<engine::Text> appName;
    MoreGames _game;

    static MoregameCell& Create(engine::Node& parent);
    // Takes the game, starts loading its icon and shows its name.
    void Init(const MoreGames& game);
    // Sound 0, then the game's link in the browser (web links only).
    void OnAppBtnClick();
};

class MoreGameUI : public PopupScreen {
public:
    static constexpr float kRowHeight = 104;

    engine::Ref<engine::Node> _moregamecellParent;  // the scrolled list the rows go in
    std::function<MoregameCell&(engine::Node& parent)> prefeb = MoregameCell::Create;

    // Builds the pop-up (scale zero, backdrop clear) as the top child of `parent`.
    static MoreGameUI& Create(engine::Node& parent);
    // Opens (full scale, backdrop fading in) and adds a row for each game of GS::_moreGames.
    void start() override;
};
