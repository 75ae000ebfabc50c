#include "table/HitIndicate.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "table/PlayUI.h"
#include "table/TableArt.h"
#include "table/TableLayout.h"

HitIndicate& HitIndicate::Create(engine::Node& parent) {
    engine::Node& n = parent.createChild("HitMarker");
    n.setSize(TableLayout::kSpreadCard);  // as large as a spread card: easy to aim at
    n.addComponent<engine::Image>(TableArt::kHitMarker);
    auto& btn = n.addComponent<engine::Button>();
    auto& h = n.addComponent<HitIndicate>();
    auto self = h.ref<HitIndicate>();
    btn.addListener([self] {
        if (auto* m = self.get()) m->onHitOptionClick();
    });
    return h;
}

void HitIndicate::start() {
    engine::Vec3 s = node().localScale();
    engine::tween::scale(node(), s * _customeScale, 0.5).setLoopPingPong(-1);
}

void HitIndicate::onHitOptionClick() {
    if (isDestroyed() || node().isDestroyed()) return;
    CardRef first = _firstCard;
    node().destroy();
    if (auto* t = PlayUI::Inst.get()) t->HitCardANDReset(this, first);
}
