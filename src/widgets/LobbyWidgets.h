#pragma once
// Small builders for the screens' content (lobby, wheels, pop-ups): pictures, labels and buttons on the 1280x720 canvas.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lobbyui {

// Text colours on the pop-up panels: body text, headings, amounts.
inline constexpr engine::Color kPanelInk = engine::Color::rgba8(248, 238, 214);
inline constexpr engine::Color kPanelHeading = engine::Color::rgba8(255, 204, 92);
inline constexpr engine::Color kPanelValue = engine::Color::rgba8(140, 228, 130);

// A node with a picture (empty sprite name: a plain rectangle of `color`).
engine::Image& image(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 size,
                     engine::Vec3 pos, engine::Color color = engine::Color::white());
// A node with a label.
engine::Text& text(engine::Node& parent, const std::string& name, const std::string& label, float fontSize,
                   engine::Vec2 size, engine::Vec3 pos, engine::Color color = engine::Color::white());
// A picture with a button (and an optional label on top) that calls `onClick`.
engine::Button& button(engine::Node& parent, const std::string& name, const std::string& sprite,
                       const std::string& label, engine::Vec2 size, engine::Vec3 pos, std::function<void()> onClick);
// A labelled tick box that calls `onClick`; returns the tick mark node (shown when chosen).
engine::Node& tickOption(engine::Node& parent, const std::string& name, const std::string& label, engine::Vec3 pos,
                         std::function<void()> onClick);
// Shows the preloader and starts a table with the global state's settings after 0.3-0.5 s. The
// delayed call belongs to the global state, so a pop-up that closes meanwhile cannot cancel it.
void startTableSoon();
// The node pop-ups of the lobby are created under (the lobby, else the scene root).
engine::Node& popupParent();
// The lobby names itself the pop-up host while it lives (null: none).
void setPopupHost(engine::Node* host);
// Said when this copy of the game has no store page to open.
inline constexpr const char* kNoStorePage = "No store page is set up for this copy of the game.";
// Opens this game's store page to rate it; false (and nothing opened) when this copy has none set up.
bool openRateLink();
// Registers every lobby sprite name with the engine's registry (idempotent).
void registerSprites();

}  // namespace lobbyui
