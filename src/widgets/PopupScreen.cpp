#include "widgets/PopupScreen.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "services/SponsorClip.h"
#include "state/GS.h"

namespace {

// The screens that take the back key, in the order they opened.
std::vector<const engine::Component*>& openScreens() {
    static std::vector<const engine::Component*> screens;
    return screens;
}

// The frame whose back key a screen has already taken (and whose engine).
struct BackTaken {
    const engine::Engine* engine = nullptr;
    uint64_t frame = 0;
} backTaken;

}  // namespace

namespace backkey {

void opened(const engine::Component& screen) {
    closed(screen);
    openScreens().push_back(&screen);
}

void closed(const engine::Component& screen) { std::erase(openScreens(), &screen); }

void gone(const engine::Component& screen) {
    closed(screen);
    if (openScreens().empty()) backTaken = {};
}

bool take(const engine::Component& screen) {
    // A rewarded video over the screen takes the back key for itself.
    if (!engine::app().input().backPressed() || SponsorClip::HoldsBackKey()) return false;
    const engine::Engine& e = engine::app();
    if (backTaken.engine == &e && backTaken.frame == e.time().frameCount) return false;
    for (auto it = openScreens().rbegin(); it != openScreens().rend(); ++it) {
        if ((*it)->isDestroyed()) continue;
        if (*it != &screen) return false;  // another screen lies over this one: it takes the key
        backTaken = {&e, e.time().frameCount};
        return true;
    }
    return false;
}

}  // namespace backkey

PopupScreen::~PopupScreen() { backkey::gone(*this); }

void PopupScreen::buildFrame(engine::Node& root, const std::string& title, engine::Vec2 panelSize) {
    lobbyui::registerSprites();
    root.setSize({1280, 720});
    auto& dim = lobbyui::image(root, "BlurBG", "", {1280, 720}, {0, 0, 0}, engine::Color{0, 0, 0, 0.7f});
    auto& group = dim.node().addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    _blurBG = group.ref<engine::CanvasGroup>();

    auto& body = lobbyui::image(root, "Panel", LobbyArt::kPopupPanel, panelSize, {0, 0, 0});
    panel = body.node().ref();
    const float top = panelSize.y / 2;
    lobbyui::image(body.node(), "TitleBar", LobbyArt::kPopupTitleBar, {420, 64}, {0, top - 8, 0});
    auto& t = lobbyui::text(body.node(), "Title", title, 34, {400, 56}, {0, top - 8, 0});
    t.bold = true;
    titleText = t.ref<engine::Text>();
    auto self = ref<PopupScreen>();
    auto& close = lobbyui::button(body.node(), "Close", LobbyArt::kButtonClose, "", {56, 56},
                                  {panelSize.x / 2 - 20, top - 20, 0}, [self] {
                                      if (auto* p = self.get()) p->onCloseScreen();
                                  });
    closeButton = close.ref<engine::Button>();
    root.setLocalScale(engine::Vec3::zero());
}

void PopupScreen::start() {
    if (!closing_) backkey::opened(*this);
    node().setLocalScale(engine::Vec3::one());
    if (auto* g = _blurBG.get()) {
        auto group = _blurBG;
        g->alpha = 0;
        engine::tween::value(g->node(), 0.0f, 1.0f, fadeInTime, [group](float v) {
            if (auto* gg = group.get()) gg->alpha = v;
        }).setEase(engine::Ease::OutExpo);
    }
}

void PopupScreen::update() {
    if (closing_ || !backkey::take(*this) || !backPressesClose) return;
    engine::Button* close = closeButton.get();
    if (close && close->enabled() && close->node().activeInHierarchy()) close->click();
}

void PopupScreen::onCloseScreen() {
    if (closing_) return;
    closing_ = true;
    backkey::closed(*this);
    if (auto* gs = GS::Inst.get(); gs && closeSound) gs->PlaySFX(0);
    auto self = ref<PopupScreen>();
    auto finish = [self] {
        if (auto* p = self.get()) {
            p->onClosed();
            p->node().destroy();
        }
    };
    engine::CanvasGroup* g = _blurBG.get();
    if (!g) {
        finish();
        return;
    }
    engine::tween::cancelAll(g->node());
    auto group = _blurBG;
    engine::tween::value(g->node(), 1.0f, 0.0f, fadeOutTime, [group](float v) {
        if (auto* gg = group.get()) gg->alpha = v;
    }).setEase(engine::Ease::OutExpo).setOnComplete(finish);
}
