#pragma once
// One card on the Hi-Lo table: its face picture inside a fading group.
#include "cards/CARD.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
}  // namespace engine

class HiLoCard : public engine::Component {
public:
    // The newest card view.
    static engine::Ref<HiLoCard> Inst;

    engine::Ref<engine::Image> card_img;      // the card's face
    engine::Ref<engine::CanvasGroup> canvas;  // the view's opacity (0 when created)
    engine::Ref<engine::Image> close_card;    // the card back of the template; hidden
    CARD _card;                               // the card shown

    // A card view under `parent`, transparent, showing no card yet.
    static HiLoCard& Create(engine::Node& parent);
    // Shows `card`'s face.
    void SetCard(const CARD& card);

    void awake() override;
    void onDestroy() override;
};
