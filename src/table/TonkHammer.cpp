#include "table/TonkHammer.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "state/GS.h"
#include "table/PlayUI.h"
#include "table/TableArt.h"

TonkHammer& TonkHammer::Create(engine::Node& parent) {
    engine::Node& n = parent.createChild("TonkHammer");
    n.setSize({180, 180});
    n.setPivot({0.8f, 0.2f});
    auto& img = n.addComponent<engine::Image>(TableArt::kHammer);
    img.raycastTarget = false;
    return n.addComponent<TonkHammer>();
}

void TonkHammer::start() {
    auto self = ref<TonkHammer>();
    auto hit = [self] {
        if (auto* h = self.get()) h->Tonk();
    };
    if (engine::app().reducedMotion()) {
        // Reduced motion: no swing, the hammer fades in where it strikes.
        node().setLocalEulerAngles({0, 0, kStrikeAngle});
        setAlpha(0);
        engine::tween::value(node(), 0, 1, kFade, [self](float a) {
            if (auto* h = self.get()) h->setAlpha(a);
        }).setOnComplete(hit);
        return;
    }
    node().setLocalEulerAngles({0, 0, 45});
    engine::tween::rotateLocal(node(), {0, 0, kStrikeAngle}, kSwing).setEase(engine::Ease::InBack).setOnComplete(hit);
}

void TonkHammer::setAlpha(float a) {
    if (auto* img = node().getComponent<engine::Image>()) img->color.a = a;
}

// The hit sound follows the sound switch like every other effect.
void TonkHammer::Tonk() {
    GS* gs = GS::Inst.get();
    if (gs && gs->isSoundOn && engine::watched()) engine::app().audio().play(_hammerHit, gs->SFX);
    invoke(1.5, [this] { WinDeclareScreen(); }, "WinDeclareScreen", engine::Clock::Real);
}

void TonkHammer::WinDeclareScreen() {
    if (auto* t = PlayUI::Inst.get()) t->OpenResultScreen();
    invoke(0.5, [this] { node().destroy(); }, "DestroyHammer", engine::Clock::Real);
}
