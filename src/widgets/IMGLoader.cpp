#include "widgets/IMGLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "state/GS.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

IMGLoader& IMGLoader::Create(engine::Node& parent, const std::string& name, engine::Vec2 size, engine::Vec3 pos,
                             const engine::Sprite& placeholder) {
    auto& pic = lobbyui::image(parent, name, placeholder.name, size, pos);
    pic.preserveAspect = true;
    pic.raycastTarget = false;
    const float side = std::min(size.x, size.y) * 0.5f;
    auto& spin = lobbyui::image(pic.node(), "Spinner", LobbyArt::kPreloaderRing, {side, side}, {0, 0, 0});
    spin.raycastTarget = false;
    spin.node().setActive(false);
    auto& view = pic.node().addComponent<IMGLoader>();
    view.icon = pic.ref<engine::Image>();
    view.preloader = spin.node().ref();
    view._rectLoader = pic.node().ref();
    return view;
}

void IMGLoader::update() {
    if (auto* p = preloader.get(); p && p->activeSelf()) {
        engine::Vec3 e = p->localEulerAngles();
        e.z += kSpinDegreesPerFrame;
        p->setLocalEulerAngles(e);
    }
}

void IMGLoader::showSpinner(bool on) {
    if (auto* p = preloader.get()) p->setActive(on);
}

void IMGLoader::show(const engine::Sprite& picture, bool owned) {
    if (owned_ != picture) GS::ForgetPicture(owned_);
    owned_ = owned ? picture : engine::Sprite{};
    showSpinner(false);
    isLoaded = true;
    if (auto* i = icon.get()) i->sprite = picture;
}

void IMGLoader::LoadIMG(const std::string& url) {
    if (url.empty()) {
        showSpinner(false);
        return;
    }
    if (!isActiveAndEnabled()) return;
    showSpinner(true);
    const std::string address = GS::getStringifyURl(url);
    if (address.empty()) {
        engine::log::debug("picture view: not a web address");
        return;
    }
    const uint64_t mine = ++download_;
    loading_ = true;
    engine::app().http().getPicture(address, [self = ref<IMGLoader>(), mine, address](engine::PictureResponse& r) {
        IMGLoader* v = self.get();
        if (!v || v->download_ != mine) return;  // stopped, or a later download counts instead
        v->loading_ = false;
        if (!r.ok()) {
            engine::log::debug("picture view {}: {}", address, r.error);
            return;
        }
        v->show(GS::KeepPicture(std::move(r.picture)), true);
    });
}

void IMGLoader::LoadedImage(const engine::Sprite& picture) { show(picture, false); }

void IMGLoader::onDisable() {
    ++download_;
    loading_ = false;
}

void IMGLoader::onDestroy() {
    GS::ForgetPicture(owned_);
    owned_ = {};
}
