#include "lobby/LobbyWidgets.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyArt.h"

namespace lobbyui {

engine::Image& image(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 size,
                     engine::Vec3 pos, engine::Color color) {
    engine::Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    auto& img = n.addComponent<engine::Image>(sprite);
    img.color = color;
    return img;
}

engine::Text& text(engine::Node& parent, const std::string& name, const std::string& label, float fontSize,
                   engine::Vec2 size, engine::Vec3 pos, engine::Color color) {
    engine::Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    auto& t = n.addComponent<engine::Text>(label, fontSize);
    t.color = color;
    return t;
}

engine::Button& button(engine::Node& parent, const std::string& name, const std::string& sprite,
                       const std::string& label, engine::Vec2 size, engine::Vec3 pos, std::function<void()> onClick) {
    engine::Image& img = image(parent, name, sprite, size, pos);
    auto& b = img.node().addComponent<engine::Button>();
    if (onClick) b.addListener(std::move(onClick));
    if (!label.empty()) {
        auto& t = text(img.node(), "Label", label, size.y * 0.42f, {size.x - 16, size.y - 8}, {0, 0, 0});
        t.bold = true;
    }
    return b;
}

void registerSprites() {
    auto* e = engine::Engine::tryGet();
    if (!e) return;
    for (const auto& s : LobbyArt::kAll)
        if (!e->sprites().has(s.name)) e->sprites().add(s.name, s.size);
}

}  // namespace lobbyui
