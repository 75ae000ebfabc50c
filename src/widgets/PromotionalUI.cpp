#include "widgets/PromotionalUI.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "state/GS.h"
#include "widgets/IMGLoader.h"
#include "widgets/LobbyWidgets.h"
#include "widgets/PopupScreen.h"

namespace {
constexpr engine::Vec2 kBanner{900, 506};
constexpr engine::Vec2 kClose{72, 72};
}  // namespace

PromotionalUI& PromotionalUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("PromotionalUI");
    root.setSize({1280, 720});
    // The dimmed backdrop also keeps taps away from the lobby beneath.
    auto& dim = lobbyui::image(root, "Dim", "", {1280, 720}, {0, 0, 0}, engine::Color{0, 0, 0, 0.6f});
    dim.node().addComponent<engine::Button>();
    auto& ui = root.addComponent<PromotionalUI>();
    engine::Node& body = root.createChild("Bg");
    body.setSize(kBanner);
    body.setLocalScale(engine::Vec3::zero());
    ui.bg = body.ref();
    auto self = ui.ref<PromotionalUI>();

    auto& banner = IMGLoader::Create(body, "Banner", kBanner, {0, 0, 0});
    banner.node().addComponent<engine::Button>().addListener([self] {
        if (auto* u = self.get()) u->OnOfferUIClick("redirect");
    });
    if (auto* i = banner.icon.get()) i->raycastTarget = true;
    ui._prompBannerImg = banner.ref<IMGLoader>();

    auto& close = IMGLoader::Create(body, "Close", kClose, {kBanner.x / 2 - 20, kBanner.y / 2 - 20, 0});
    close.node().addComponent<engine::Button>().addListener([self] {
        if (auto* u = self.get()) u->OnOfferUIClick("close");
    });
    if (auto* i = close.icon.get()) i->raycastTarget = true;
    ui._closeImg = close.ref<IMGLoader>();
    return ui;
}

void PromotionalUI::start() {
    if (!closing_) backkey::opened(*this);
    if (auto* b = bg.get()) engine::tween::scale(*b, engine::Vec3::one(), kScaleTime).setEase(engine::Ease::OutExpo);
    GS::FabricCustomeEvents("Offers");
    GS* gs = GS::Inst.get();
    _detail = gs ? gs->promotionalDetail : std::nullopt;
    if (!_detail) return;
    if (auto* v = _prompBannerImg.get()) {
        if (!_detail->_promMainTex.empty()) v->LoadedImage(_detail->_promMainTex);
        else v->LoadIMG(_detail->background_image);
    }
    if (auto* v = _closeImg.get()) {
        if (!_detail->_closeTex.empty()) v->LoadedImage(_detail->_closeTex);
        else v->LoadIMG(_detail->close_button);
    }
}

void PromotionalUI::update() {
    if (!closing_ && backkey::take(*this)) OnOfferUIClick("close");
}

PromotionalUI::~PromotionalUI() { backkey::gone(*this); }

void PromotionalUI::OnOfferUIClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (command == "redirect") {
        if (gs) gs->PlaySFX(0);
        if (!GS::internetAvail()) {
            GS::ShowToastMsg(kOffline, 2);
            return;
        }
        if (_detail) GS::OpenServiceLink(_detail->redirectUrl);
    } else if (command == "close") {
        if (closing_) return;
        closing_ = true;
        backkey::closed(*this);
        if (gs) gs->PlaySFX(0);
        if (auto* b = bg.get()) {
            engine::tween::cancelAll(*b);
            engine::tween::scale(*b, engine::Vec3::zero(), kScaleTime).setEase(engine::Ease::OutExpo);
        }
        invoke(kScaleTime, [this] { node().destroy(); }, "DestroyOffer", engine::Clock::Real);
    }
}
