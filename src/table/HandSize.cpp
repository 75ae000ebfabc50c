#include "table/HandSize.h"

#include <algorithm>

#include "engine/Node.h"
#include "state/GS.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/TableLayout.h"

void HandSize::start() {
    apply();
    if (GS* gs = GS::Inst.get()) listener_ = gs->onPlayOptionsChanged.connect([this] { apply(); });
}

void HandSize::onDestroy() {
    if (GS* gs = GS::Inst.get()) gs->onPlayOptionsChanged.disconnect(listener_);
}

void HandSize::apply() {
    PlayUI* t = node().getComponent<PlayUI>();
    HUDPlayer* me = t ? t->seat(0) : nullptr;
    engine::Node* hand = me ? me->tmpCardParent.get() : nullptr;
    if (!hand) return;
    const GS* gs = GS::Inst.get();
    const float s = gs && gs->playOptions.largeCards ? kLargeScale : 1.0f;
    const TableLayout::SeatLayout& at = TableLayout::kSeats[0];
    // Scaled about the hand's centre (x = 2.5 steps into the container), then lifted as far as the
    // larger cards need to stay on the canvas.
    const float centreX = 2.5f * at.factor;
    const float halfHeight = TableLayout::kHandCard.y / 2 * s;
    const float bottomEdge = -360;  // the canvas's bottom edge (the usual hand sits just above it)
    const float lift = std::max(0.0f, bottomEdge - (at.hand.y - halfHeight));
    hand->setLocalScale({s, s, 1});
    hand->setLocalPosition({at.hand.x + centreX * (1 - s), at.hand.y + lift, at.hand.z});
}
