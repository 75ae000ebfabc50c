#include "widgets/Preloader.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "widgets/Rotate.h"

engine::Ref<Preloader> Preloader::Inst;

void Preloader::awake() {
    Inst = ref<Preloader>();
    if (!child) child = node().ref();
}

void Preloader::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void Preloader::PreloaderOnOff(bool isOn) {
    node().setAsLastSibling();
    node().setLocalScale(isOn ? engine::Vec3::one() : engine::Vec3::zero());
    if (auto* c = child.get()) c->setActive(isOn);
}

void Preloader::SetIfPresent(bool isOn) {
    if (auto* p = Inst.get()) p->PreloaderOnOff(isOn);
}

Preloader& Preloader::Create(engine::Node& parent, engine::Vec3 at) {
    lobbyui::registerSprites();
    engine::Node& root = parent.createChild("Preloader");
    root.setSize({1280, 720});
    auto& p = root.addComponent<Preloader>();
    lobbyui::image(root, "Dim", "", {1280, 720}, {0, 0, 0}, engine::Color{0, 0, 0, 0.55f});
    auto& ring = lobbyui::image(root, "Ring", LobbyArt::kPreloaderRing, {96, 96}, engine::Vec3{0, 20, 0} + at);
    auto& spin = ring.node().addComponent<Rotate>();
    spin.isYAxis = false;
    spin.isZAxis = true;
    spin.speed = -3;  // clockwise, about a turn a second
    lobbyui::text(root, "Label", "Loading...", 28, {300, 40}, engine::Vec3{0, -60, 0} + at);
    p.child = root.ref();
    Inst = p.ref<Preloader>();
    root.setLocalScale(engine::Vec3::zero());
    root.setActive(false);
    return p;
}
