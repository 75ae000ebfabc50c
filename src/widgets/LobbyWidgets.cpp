#include "widgets/LobbyWidgets.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/Random.h"
#include "widgets/LobbyArt.h"
#include "widgets/Preloader.h"
#include "state/GS.h"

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

engine::Node& tickOption(engine::Node& parent, const std::string& name, const std::string& label, engine::Vec3 pos,
                         std::function<void()> onClick) {
    engine::Node& row = parent.createChild(name);
    row.setSize({220, 48});
    row.setLocalPosition(pos);
    auto& b = row.addComponent<engine::Button>();
    b.addListener(std::move(onClick));
    auto& box = image(row, "Box", LobbyArt::kTickBox, {40, 40}, {-86, 0, 0});
    box.raycastTarget = false;
    auto& mark = image(box.node(), "Tick", LobbyArt::kTickMark, {34, 34}, {0, 0, 0});
    mark.raycastTarget = false;
    auto& t = text(row, "Label", label, 26, {160, 44}, {30, 0, 0}, lobbyui::kPanelInk);
    t.align = engine::Text::Align::Left;
    return mark.node();
}

void startTableSoon() {
    Preloader::SetIfPresent(true);
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->invoke(engine::Random::range(0.3f, 0.5f), [] {
        if (auto* g = GS::Inst.get()) g->LoadPlayScene();
    }, "LoadPlayScene");
}

namespace {
engine::Ref<engine::Node>& popupHost() {
    static engine::Ref<engine::Node> host;
    return host;
}
}  // namespace

void setPopupHost(engine::Node* host) { popupHost() = host ? host->ref() : engine::Ref<engine::Node>{}; }

engine::Node& popupParent() {
    if (auto* n = popupHost().get()) return *n;
    return engine::app().sceneRoot();
}

bool openRateLink() {
    GS* gs = GS::Inst.get();
    if (!gs || gs->getShareRateUrl().empty()) return false;
    engine::app().platform().openUrl(gs->getShareRateUrl());
    return true;
}

void registerSprites() {
    auto* e = engine::Engine::tryGet();
    if (!e) return;
    e->sprites().addFixedList(LobbyArt::kAll, false);
}

}  // namespace lobbyui
