#include "table/CoinCollectCell.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "table/TableArt.h"

CoinCollectCell& CoinCollectCell::Create(engine::Node& parent) {
    engine::Node& n = parent.createChild("BootChip");
    n.setSize({48, 48});
    auto& img = n.addComponent<engine::Image>(TableArt::kBootChip);
    img.raycastTarget = false;
    engine::Node& t = n.createChild("ChipTxt");
    t.setSize({140, 30});
    t.setLocalPosition({0, -36, 0});
    auto& txt = t.addComponent<engine::Text>("", 22);
    auto& cell = n.addComponent<CoinCollectCell>();
    cell.ChipTxt = txt.ref<engine::Text>();
    return cell;
}

void CoinCollectCell::MoveTransformTarget(float duration, engine::Vec3 _to) {
    auto self = ref<CoinCollectCell>();
    engine::tween::move(node(), _to, duration).setEase(engine::Ease::OutExpo).setFlight().setOnComplete([self] {
        if (auto* c = self.get()) c->CompleteMove();
    });
}

void CoinCollectCell::CompleteMove() { node().destroy(); }
