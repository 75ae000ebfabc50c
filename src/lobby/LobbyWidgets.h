#pragma once
// Small builders for the lobby's scene content: pictures, labels and buttons on the 1280x720 canvas.
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Node;
class Image;
class Text;
class Button;
}  // namespace engine

namespace lobbyui {

// A node with a picture (empty sprite name: a plain rectangle of `color`).
engine::Image& image(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 size,
                     engine::Vec3 pos, engine::Color color = engine::Color::white());
// A node with a label.
engine::Text& text(engine::Node& parent, const std::string& name, const std::string& label, float fontSize,
                   engine::Vec2 size, engine::Vec3 pos, engine::Color color = engine::Color::white());
// A picture with a button (and an optional label on top) that calls `onClick`.
engine::Button& button(engine::Node& parent, const std::string& name, const std::string& sprite,
                       const std::string& label, engine::Vec2 size, engine::Vec3 pos, std::function<void()> onClick);
// Registers every lobby sprite name with the engine's registry (idempotent).
void registerSprites();

}  // namespace lobbyui
