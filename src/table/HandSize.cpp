#include "table/HandSize.h"

#include <algorithm>

#include "engine/KeyFocus.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "table/CardCell.h"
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
    // Scaled about the hand's centre (x = 2.5 steps into the container), moved sideways as far as
    // a full hand needs to stay clear of the seat panel on its left and the deadwood figure on its
    // right, then lifted as far as the larger cards need to stay clear of the status strip under
    // them, the keyboard focus ring around a card included. A card's bottom edge stays put when it
    // is raised; its top edge then reaches `raisedTop` above the container.
    const float centreX = 2.5f * at.factor;
    const float halfWidth = (5 * at.factor + TableLayout::kHandCard.x) / 2 * s;
    const float leftBound = at.avatar.x + TableLayout::kSeatPanel.x / 2 + kClearance;
    const float rightBound = TableLayout::kDeadwood.x - TableLayout::kDeadwoodSize.x / 2 - kClearance;
    const float usualCentre = at.hand.x + centreX;
    const float centre = std::clamp(usualCentre, std::min(leftBound + halfWidth, rightBound - halfWidth),
                                    std::max(leftBound + halfWidth, rightBound - halfWidth));
    const float bottom = HUDPlayer::kPlayerCardLift - TableLayout::kHandCard.y / 2;
    const float raisedTop = bottom + TableLayout::kHandCard.y * CardCell::kRaisedScale;
    const float stripTop = TableLayout::kStatusLine.y + TableLayout::kStatusSize.y / 2;
    const float handY = std::max(at.hand.y, stripTop + engine::KeyFocus::kRingReach - bottom * s);
    hand->setLocalScale({s, s, 1});
    hand->setLocalPosition({centre - centreX * s, handY, at.hand.z});
    // The spread prompt shows while cards are raised: it moves up out of their way when they reach it.
    if (engine::Button* spread = t->_tableSpreadBtn.get()) {
        const float clear = handY + raisedTop * s + TableLayout::kSpreadHintSize.y / 2 + kPromptGap;
        const engine::Vec3 at0 = TableLayout::kSpreadHint;
        spread->node().setLocalPosition({at0.x, std::max(at0.y, clear), at0.z});
    }
    // The hint's line shows over the hand lying flat (the next tap takes it away): it moves up out
    // of the way of the larger cards' corners.
    if (engine::Text* hint = t->hintTxt.get())
        if (engine::Node* line = hint->node().parent()) {
            const float flatTop = bottom + TableLayout::kHandCard.y;
            const float clear = handY + flatTop * s + TableLayout::kHintLineSize.y / 2 + kPromptGap;
            const engine::Vec3 at0 = TableLayout::kHintLine;
            line->setLocalPosition({at0.x, std::max(at0.y, clear), at0.z});
        }
}
