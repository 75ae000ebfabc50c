#include "bonus/HiLoCard.h"

#include "cards/CardFaces.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

engine::Ref<HiLoCard> HiLoCard::Inst;

namespace {
// Hi-Lo cards are drawn larger than hand cards: they are the whole game.
constexpr float kScale = 1.3f;
}  // namespace

HiLoCard& HiLoCard::Create(engine::Node& parent) {
    engine::Node& n = parent.createChild("HiLoCard");
    const engine::Vec2 size{cardfaces::kCardWidth * kScale, cardfaces::kCardHeight * kScale};
    n.setSize(size);
    auto& view = n.addComponent<HiLoCard>();
    auto& group = n.addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    view.canvas = group.ref<engine::CanvasGroup>();

    engine::Node& back = n.createChild("Back");
    back.setSize(size);
    auto& backImg = back.addComponent<engine::Image>(cardfaces::kCardBackName);
    backImg.raycastTarget = false;
    back.setActive(false);
    view.close_card = backImg.ref<engine::Image>();

    engine::Node& face = n.createChild("Face");
    face.setSize(size);
    auto& img = face.addComponent<engine::Image>();
    img.raycastTarget = false;
    view.card_img = img.ref<engine::Image>();
    return view;
}

void HiLoCard::awake() { Inst = ref<HiLoCard>(); }

void HiLoCard::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void HiLoCard::SetCard(const CARD& card) {
    _card = card;
    if (auto* i = card_img.get()) i->sprite = card.card_sprite;
}
