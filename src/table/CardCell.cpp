#include "table/CardCell.h"

#include <cmath>
#include <typeinfo>

#include "cards/CardFaces.h"
#include "cards/TableRules.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "state/GS.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"

CardCell& CardCell::Create(engine::Node& parent) {
    engine::Node& n = parent.createChild("Card");
    n.setSize({cardfaces::kCardWidth, cardfaces::kCardHeight});
    auto& img = n.addComponent<engine::Image>(cardfaces::kCardBackName);
    // The shadow, the button and the cell start switched off: the deal turns them on.
    auto& shadow = n.addDisabledComponent<engine::Shadow>();
    auto& btn = n.addDisabledComponent<engine::Button>();
    CardCell& cell = n.addDisabledComponent<CardCell>();
    cell.card_img = img.ref<engine::Image>();
    cell.cardUpShadow = shadow.ref<engine::Shadow>();
    cell.cardBtn = btn.ref<engine::Button>();
    cell._recttransform = n.ref();
    cell._deckCard = engine::Sprite{cardfaces::kCardBackName};
    auto self = cell.ref<CardCell>();
    btn.addListener([self] {
        if (auto* c = self.get()) c->OnCardButtonClick();
    });
    return cell;
}

CardCell* CardCell::ofAnyPlace(const engine::Node& n) {
    const auto& comps = n.components();
    if (comps.empty()) return nullptr;
    engine::Component* last = comps.back().get();
    // A view of a derived type, or a last component that is no view or has gone: an exact type
    // match still skips the dynamic_cast, then the node's other components are searched.
    auto* c = typeid(*last) == typeid(CardCell) ? static_cast<CardCell*>(last) : dynamic_cast<CardCell*>(last);
    return (c && !c->isDestroyed()) ? c : n.getComponent<CardCell>();
}

void CardCell::ShowFace() {
    if (auto* img = card_img.get(); img && _card) img->sprite = _card->card_sprite;
}

void CardCell::ShowBack() {
    if (auto* img = card_img.get()) img->sprite = _deckCard;
}

void CardCell::SetSize(float w, float h) { node().setSize({w, h}); }

void CardCell::CardUp() {
    isCardUp = true;
    if (auto* img = card_img.get()) img->color = GS::HexToColor(GS::Inst ? GS::Inst->card_colors.Selected : CardColor{}.Selected);
    if (auto* s = cardUpShadow.get()) s->setEnabled(true);
    engine::tween::scale(node(), {kRaisedScale, kRaisedScale, kRaisedScale}, 0.15);
    if (!raised_) {
        raised_ = true;
        settleInHand();
    }
}

void CardCell::CardDown() {
    isCardUp = false;
    if (auto* img = card_img.get()) img->color = GS::HexToColor(GS::Inst ? GS::Inst->card_colors.Normal : CardColor{}.Normal);
    if (auto* s = cardUpShadow.get()) s->setEnabled(false);
    engine::tween::scale(node(), {1, 1, 1}, 0.15);
    // Only a card that was raised moves: the others may be sliding to new slots.
    if (raised_) {
        raised_ = false;
        settleInHand();
    }
}

float CardCell::raiseLift() const { return raised_ ? (kRaisedScale - 1) * node().size().y / 2 : 0; }

void CardCell::settleInHand() {
    PlayUI* t = PlayUI::Inst.get();
    HUDPlayer* me = t ? t->seat(0) : nullptr;
    if (!me || !me->tmpCardParent || node().parent() != me->tmpCardParent.get()) return;
    engine::tween::moveLocal(node(), me->restingPlace(*this), 0.15);
}

void CardCell::OnSingleCardUp(const std::string& cardName) {
    if (_card && _card->card_name == cardName) CardUp();
    else CardDown();
}

void CardCell::onEnable() {
    if (auto* t = PlayUI::Inst.get()) t->SubscribeSingleCardUp(*this);
}

void CardCell::onDisable() {
    if (auto* t = PlayUI::Inst.get()) t->UnsubscribeSingleCardUp(*this);
}

bool CardCell::acceptsKeyFocus() const {
    const PlayUI* t = PlayUI::Inst.get();
    if (!t) return false;
    for (const auto& r : t->UserCards)
        if (r.get() == this) return true;
    return false;
}

// Taking the press lets this view receive the release and the drag; the press itself does nothing.
bool CardCell::onPointerDown(engine::PointerEvent&) { return isActiveAndEnabled(); }

bool CardCell::onPointerUp(engine::PointerEvent& e) {
    if (!isActiveAndEnabled()) return false;
    PlayUI* t = PlayUI::Inst.get();
    if (!t || !rules::mayTouchHand(t->turnState())) return true;
    // Wall time: a double tap keeps a person's pace at any animation speed.
    const double now = engine::time().wallTime;
    engine::Node* drop = t->deckBGRef.get();
    if (t->cardTaken && drop && drop->containsWorldPoint(e.position)) {
        ThrowCard();
        lastTimeClick = now;
        return true;
    }
    if (isDrag && e.dragging) {
        // Dropped away from the pile: the card goes back to its slot as a plain card, neither
        // selected nor tinted (a drag is not a tap).
        if (RobotMove::isCardAvail(t->_tmpGrpList, _card)) PlayUI::RemoveCardFromMainList(t->_tmpGrpList, _card->card_name);
        CardDown();
        t->TableSpread(rules::isSpreadableMeld(t->_tmpGrpList));
        if (auto* s = t->seat(0)) s->ResetUserCards();
        t->ShowPossibleHitOptions(false);
        lastTimeClick = -1000;
        return true;
    }
    if (isCardUp) {
        if (RobotMove::isCardAvail(t->_tmpGrpList, _card)) PlayUI::RemoveCardFromMainList(t->_tmpGrpList, _card->card_name);
        CardDown();
    } else if (t->CardsGroupType(_card) != GroupType::None) {
        CardUp();
    } else {
        t->SingleCardAction(_card->card_name);
    }
    t->TableSpread(rules::isSpreadableMeld(t->_tmpGrpList));
    if (std::fabs(now - lastTimeClick) < kDoubleTap) {
        if (t->cardTaken) ThrowCard();
    } else {
        if (isDrag) {
            if (auto* s = t->seat(0)) s->ResetUserCards();
        }
        t->ShowPossibleHitOptions(false);
    }
    lastTimeClick = now;
    return true;
}

bool CardCell::onBeginDrag(engine::PointerEvent&) {
    if (!isActiveAndEnabled()) return false;
    isDrag = false;
    return true;
}

bool CardCell::onDrag(engine::PointerEvent& e) {
    if (!isActiveAndEnabled()) return false;
    PlayUI* t = PlayUI::Inst.get();
    if (!t || !rules::mayDragCard(t->turnState())) return true;
    isDrag = true;
    const float z = node().position().z;
    node().setPosition({e.position.x, e.position.y, z});
    return true;
}

// A drag released away from the drop area leaves the card off its slot; the hand slides back
// here too, whichever of release and end-of-drag the input delivers first.
bool CardCell::onEndDrag(engine::PointerEvent&) {
    const bool wasDragging = isDrag;
    isDrag = false;
    if (!isActiveAndEnabled()) return false;
    PlayUI* t = PlayUI::Inst.get();
    if (wasDragging && t) {
        HUDPlayer* s = t->seat(0);
        if (s && s->tmpCardParent && node().parent() == s->tmpCardParent.get()) s->ResetUserCards();
    }
    return true;
}

void CardCell::OnCardButtonClick() {
    PlayUI* t = PlayUI::Inst.get();
    if (!t || !rules::mayDraw(t->turnState())) return;
    t->TakeCardFromDeck(1);
}

void CardCell::ThrowCard() {
    PlayUI* t = PlayUI::Inst.get();
    if (!t) return;
    t->_tmpGrpList.clear();
    t->TableSpread(false);
    t->ShowPossibleHitOptions(false);
    t->startCoroutine(t->TouchDeckDisable(1));
    engine::tween::cancelAll(node());
    isCardUp = false;
    raised_ = false;
    t->userTurn = false;
    if (auto* s = cardUpShadow.get()) s->setEnabled(false);
    node().setLocalScale({1, 1, 1});
    t->ThrowCard(*this);
}
