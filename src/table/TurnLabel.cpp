#include "table/TurnLabel.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "table/TableArt.h"

TurnLabel& TurnLabel::Create(engine::Node& parent) {
    engine::Node& n = parent.createChild("TurnLabel");
    n.setSize({220, 80});
    auto& img = n.addComponent<engine::Image>(TableArt::kLabelWin);
    img.raycastTarget = false;
    auto& group = n.addComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    auto& l = n.addComponent<TurnLabel>();
    l._lbl = img.ref<engine::Image>();
    l._lblAlpha = group.ref<engine::CanvasGroup>();
    for (size_t i = 0; i < TableArt::kLabels.size(); ++i) l._lblSprite[i] = engine::Sprite{TableArt::kLabels[i]};
    return l;
}

void TurnLabel::SetLabel(int index) {
    if (index < 0 || index >= static_cast<int>(_lblSprite.size())) return;
    if (auto* img = _lbl.get()) img->sprite = _lblSprite[static_cast<size_t>(index)];
}

void TurnLabel::MoveTransformTarget(float duration, engine::Vec3 _to) {
    auto self = ref<TurnLabel>();
    engine::tween::move(node(), _to, duration).setOnComplete([self] {
        if (auto* l = self.get()) l->CompleteMove();
    });
    engine::tween::scale(node(), node().localScale() * 2.0f, 1.0);
    engine::tween::value(node(), 1.0f, 0.3f, 1.0, [self](float a) {
        if (auto* l = self.get()) l->LblAlpha(a);
    });
}

void TurnLabel::LblAlpha(float a) {
    if (auto* g = _lblAlpha.get()) g->alpha = a;
}

void TurnLabel::CompleteMove() { node().destroy(); }
