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
    node().setLocalEulerAngles({0, 0, 45});
    auto self = ref<TonkHammer>();
    engine::tween::rotateLocal(node(), {0, 0, -15}, kSwing).setEase(engine::Ease::InBack).setOnComplete([self] {
        if (auto* h = self.get()) h->Tonk();
    });
}

// The hit sound follows the sound switch like every other effect.
void TonkHammer::Tonk() {
    GS* gs = GS::Inst.get();
    if (gs && gs->isSoundOn) engine::app().audio().play(_hammerHit, gs->SFX);
    invoke(1.5, [this] { WinDeclareScreen(); }, "WinDeclareScreen", engine::Clock::Real);
}

void TonkHammer::WinDeclareScreen() {
    if (auto* t = PlayUI::Inst.get()) t->OpenResultScreen();
    invoke(0.5, [this] { node().destroy(); }, "DestroyHammer", engine::Clock::Real);
}
