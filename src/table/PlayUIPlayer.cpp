// The player's card actions at the table: draw, select, spread, hit, discard, knock and sort.
#include <algorithm>

#include <fmt/format.h>

#include "cards/TableRules.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/HitIndicate.h"
#include "table/PlayUI.h"
#include "table/RECTTransform.h"
#include "table/TableLayout.h"
#include "table/TableViewHelpers.h"

namespace {

using TableLayout::kHandCard;
using TableLayout::kPileCard;
using table_view::worldOf;
using table_view::setText;

std::string roundsLeft(int32_t counter) { return fmt::format("{} Round(s) left", counter); }

}  // namespace

// Runs one of four actions, picked by the string; any other string only plays the sound. A
// finished hand blocks them all. Deck, spread and knock also need the player's turn, while sort
// works out of turn and is held back only while cards are being dealt.
void PlayUI::OnGamesOptions(const std::string& str) {
    GS* g = GS::Inst.get();
    if (g) g->PlaySFX(0);
    if (handOver_) return;
    if (str == "deck") {
        // cardTaken limits the player to one draw a turn; ThrowCard clears it again at the
        // discard.
        if (userTurn && !cardTaken) TakeCardFromDeck(0);
    } else if (str == "spread") {
        if (!userTurn) return;
        TableSpread(false);
        CellList list;
        // Moves the selected cards' views out of UserCards and into list, matching by card name
        // and keeping the order of selection. Each match is erased at once, so one view can't be
        // picked twice.
        for (const CardRef& c : _tmpGrpList) {
            auto it = std::find_if(UserCards.begin(), UserCards.end(), [&](const CellRef& r) {
                return r && r->_card && r->_card->card_name == c->card_name;
            });
            if (it == UserCards.end()) continue;
            list.push_back(*it);
            UserCards.erase(it);
        }
        // The selection grows only while it stays a meld, but lowering a card from its middle can
        // break it; and a spread needs three cards.
        if (!rules::isSpreadableMeld(RobotMove::getList(list))) {
            // Refused cards go back at the end of UserCards, not to their old places: from A B C D
            // with B and C selected, the hand becomes A D B C.
            for (auto& r : list) UserCards.push_back(r);
            ClearReassign();
            return;
        }
        // Must run before the label is written, because it raises the seat's knockCounter by 3: a
        // player who stood at 0 then reads "3 Round(s) left".
        SpreadCardTable(0, list);
        if (HUDPlayer* me = seat(0)) setText(_knockTxt, roundsLeft(me->knockCounter));
        setKnockButton(false);
        ClearReassign();
        if (UserCards.empty()) startCoroutine(PlayerTonk(0, 2));
    } else if (str == "knock") {
        if (!userTurn) return;
        // Cleared before the coroutine starts, so a second press stops at the turn check above
        // instead of starting another knock.
        userTurn = false;
        SetTouch(false, true);
        startCoroutine(PlayerKnock(0, 0.2f));
    } else if (str == "sort") {
        if (isDistributing) return;
        SortCardsList();
        TableSpread(false);
        ShowPossibleHitOptions(true);
    }
}

// Index 1 takes the open card and any other index draws from the deck. The checks for a hand, an
// earlier draw and an available card all come before cardTaken is set, so a call that stops there
// leaves the draw still to be made.
void PlayUI::TakeCardFromDeck(int index) {
    GS& g = *GS::Inst.get();
    HUDPlayer* me = seat(0);
    engine::Node* hand = me ? me->tmpCardParent.get() : nullptr;
    if (!hand || cardTaken) return;
    CardCell* cell = nullptr;
    if (index == 1) {
        cell = OpenCard.get();
    } else if (!g.totalCards.empty() && g.cardPrefeb) {
        cell = nullptr;
    } else {
        return;
    }
    if (index == 1 && !cell) return;

    startCoroutine(TouchDeckDisable(1));
    g.PlaySFX(4);
    cardTaken = true;
    if (auto* d = deckInitCard.get()) d->interactable = false;
    // Read before the drawn card is added to the hand, as the end point of its flight.
    const engine::Vec3 target = me->getLastTargetPosition();
    if (index == 1) {
        pileTaken(cell->_card);
        cell->setEnabled(false);
        if (auto* b = cell->cardBtn.get()) b->setEnabled(false);
        cell->node().setParent(hand);
        // The position is set after the change of parent so that the card starts out at the pile
        // and the tween below carries it to the hand.
        cell->node().setPosition(worldOf(deckCardRef[1]));
    } else {
        cell = &g.cardPrefeb(*hand);
        // The back of totalCards is the top of the deck: the card is read there and then popped.
        cell->_card = g.totalCards.back();
        g.totalCards.pop_back();
        cell->node().setPosition(worldOf(deckCardRef[0]));
        cell->ShowFace();
        showDeckCount();
    }
    if (cell->_card) recordMove(0, index == 1 ? "open" : "deck", cell->_card->card_name);
    cell->SetSize(kHandCard.x, kHandCard.y);
    // The drawn card takes no focus while it flies in: the ring waits on the hand's last card.
    const CellRef resting = UserCards.empty() ? CellRef{} : UserCards.back();
    keepKeyFocusInHand(resting.get());
    UserCards.push_back(cell->ref<CardCell>());
    engine::Node& n = cell->node();
    // A card from the pile may still carry a tween; dropping it keeps it from pulling against the
    // flight that starts here.
    engine::tween::cancelAll(n);
    n.setLocalScale({0.5f, 0.5f, 0.5f});
    engine::tween::scale(n, {1, 1, 1}, 0.8);
    engine::tween::moveLocal(n, target, 0.8);
    engine::tween::rotateLocal(n, {0, 0, -360}, 0.8);
    UserShowOptions();
    // The delay equals the 0.8 of the tweens, so ClearReassign straightens and re-lays the hand
    // only when the card lands. It also turns the cell back on, which the open-card path had
    // switched off.
    invoke(0.8, [this, resting, drawn = cell->ref<CardCell>()] {
        ClearReassign();
        // Landed: the ring moves on to it, unless the player has moved the ring meanwhile.
        const engine::KeyFocus& focus = engine::Engine::get().keyFocus();
        if (resting && focus.focused() == &resting->node()) keepKeyFocusInHand(drawn.get());
    }, "ClearReassign", engine::Clock::Real);
}

// Adds the card to the selection and keeps it there only if the whole selection passes as a
// sequence or, failing that, as a trio. Otherwise the selection starts afresh with this card
// alone: two held cards plus a misfit go from three entries to one. The call therefore changes
// _tmpGrpList as well as answering.
GroupType PlayUI::CardsGroupType(const CardRef& _cell) {
    _tmpGrpList.push_back(_cell);
    if (RobotMove::isValidSequence(_tmpGrpList)) return GroupType::Pure;
    if (RobotMove::isValidTrios(_tmpGrpList)) return GroupType::Trio;
    _tmpGrpList.clear();
    _tmpGrpList.push_back(_cell);
    return GroupType::None;
}

// Lays the given views on the seat's table area and stores them in _spreadLists, where
// HitCardTable and ShowPossibleHitOptions look for spreads to extend. It doesn't take the cards
// out of UserCards or a robot's player_cards; callers do that first.
void PlayUI::SpreadCardTable(int playerIndex, CellList _list) {
    HUDPlayer* s = seat(playerIndex);
    if (!s) return;
    LabelAnimate(1, playerIndex);
    recordMove(playerIndex, "spread", cardNames(_list));
    _spreadLists.push_back(_list);
    // The first area is used while it is empty, then the second. If there is no second area, the
    // first is shared.
    RECTTransform* area = s->_tableGrps[0].get();
    if (!area || !area->playerCardList().empty()) area = s->_tableGrps[1].get();
    if (!area) area = s->_tableGrps[0].get();
    // Added rather than set, so spreads pile up: a counter of 2 becomes 5. ThrowCard takes one off
    // at the discard, so a first spread followed by a discard leaves 2.
    s->knockCounter += 3;
    // Every seat's spread cards show at one readable size, whatever hand they came from.
    const float scale = TableLayout::kSpreadScale;
    if (area) area->ShowOwner(s->playerData.Name ? s->playerData.Name->text : std::string());
    for (auto& r : _list) {
        CardCell* c = r.get();
        if (!c || !area) continue;
        UnsubscribeSingleCardUp(*c);
        RestrictCardCell(*c);
        c->SetSize(kHandCard.x, kHandCard.y);
        const engine::Vec3 target = area->getTargetPosition();
        engine::Node& n = c->node();
        engine::tween::cancelAll(n);
        n.setParent(&area->node(), true);
        // With a negative _addFactor each card goes in ahead of the previous one, so cards laid as
        // 5 6 7 end up as siblings 7 6 5.
        if (area->_addFactor < 0) n.setAsFirstSibling();
        engine::tween::moveLocal(n, target, 0.5);
        engine::tween::scale(n, {scale, scale, scale}, 0.5);
    }
    s->ResetUserCards();
    SetDeadWood();
    _tmpGrpList.clear();
}

// Adds _hitCard to the spread that holds _firstcard. The caller must set _hitCard beforehand and
// take the card out of the hand data itself.
void PlayUI::HitCardTable(const CardRef& _firstcard, int _playerIndex) {
    CardCell* hit = _hitCard.get();
    if (!hit || !_firstcard) return;
    LabelAnimate(2, _playerIndex);
    CellList* spread = nullptr;
    // Looks through whole spreads, not just their front cards, so the right one is still found
    // after a lower card has been put in ahead of _firstcard.
    for (auto& list : _spreadLists) {
        for (auto& r : list)
            if (r && r->_card && r->_card->card_name == _firstcard->card_name) {
                spread = &list;
                break;
            }
        if (spread) break;
    }
    if (!spread || spread->empty() || !spread->front()) return;
    if (hit->_card) recordMove(_playerIndex, "hit", hit->_card->card_name + " " + _firstcard->card_name);
    // _spreadLists holds only cards, so the area is reached through the front card's parent, which
    // SpreadCardTable set.
    engine::Node* areaNode = spread->front()->node().parent();
    RECTTransform* area = areaNode ? areaNode->getComponent<RECTTransform>() : nullptr;
    if (!area) return;
    // Compared with the front card only. On 5 6 7 an 8 goes to the end and a 4 to the front; an
    // equal value, as in a trio, goes to the end.
    const bool append = hit->_card->card_value >= spread->front()->_card->card_value;
    if (append) spread->push_back(_hitCard);
    else spread->insert(spread->begin(), _hitCard);

    UnsubscribeSingleCardUp(*hit);
    hit->SetSize(kHandCard.x, kHandCard.y);
    RestrictCardCell(*hit);
    const engine::Vec3 target = area->getTargetPosition();
    engine::Node& n = hit->node();
    engine::tween::cancelAll(n);
    n.setParent(&area->node(), true);
    // Sibling order has to match the list's direction. An area with a negative _addFactor runs
    // backwards, so there a low card goes last and a high card first; elsewhere the low card goes
    // first.
    if (!append) {
        if (area->_addFactor >= 0) n.setAsFirstSibling();
        else n.setAsLastSibling();
    } else if (area->_addFactor < 0) {
        n.setAsFirstSibling();
    }
    engine::tween::moveLocal(n, target, 0.5);
    // The scale tween ends 0.5 later, when the table or the area may be gone, so the callback
    // holds refs and checks them before regrouping.
    auto self = ref<PlayUI>();
    auto areaRef = area->ref<RECTTransform>();
    const float scale = TableLayout::kSpreadScale;
    engine::tween::scale(n, {scale, scale, scale}, 0.5).setOnComplete([self, areaRef] {
        if (auto* t = self.get()) t->ResetGroup(areaRef);
    });
}

// Carries out the hit offered by a marker. The turn may have ended or the card left the hand since
// the marker was shown; then the markers are cleared and the hand stays as it is.
void PlayUI::HitCardANDReset(HitIndicate* _indicate, CardRef _firstCard) {
    if (handOver_ || !userTurn) {
        ShowPossibleHitOptions(true);
        return;
    }
    CardCell* hit = _hitCard.get();
    if (!hit || std::find(UserCards.begin(), UserCards.end(), _hitCard) == UserCards.end()) {
        ShowPossibleHitOptions(true);
        return;
    }
    std::erase_if(UserCards, [&](const CellRef& r) { return r.get() == hit; });
    // The marker behind this call leaves the list first, so ShowPossibleHitOptions below destroys
    // the others but not this one.
    std::erase_if(_tmpHitList, [&](const engine::Ref<HitIndicate>& m) { return !m || m.get() == _indicate; });
    HitCardTable(_firstCard, 0);
    _tmpGrpList.clear();
    ShowPossibleHitOptions(true);
    ClearReassign();
    if (UserCards.empty()) startCoroutine(PlayerTonk(0, 1));
}

// Removes the old markers in every case, and with isAllClear false goes on to put a new one beside
// each spread that the single selected card would extend.
void PlayUI::ShowPossibleHitOptions(bool isAllClear) {
    for (auto& m : _tmpHitList)
        if (HitIndicate* h = m.get()) h->node().destroy();
    _tmpHitList.clear();
    if (isAllClear) return;
    if (!_tmpGrpList.empty()) {
        // The first selected card becomes _hitCard, the one HitCardTable will lay, even when more
        // cards are selected and no marker follows.
        CardCell* c = userCardByName(_tmpGrpList.front()->card_name);
        _hitCard = c ? c->ref<CardCell>() : CellRef{};
    }
    if (_tmpGrpList.size() != 1 || !_hitCard || !_hitPrefeb) return;
    for (auto& spread : _spreadLists) {
        if (spread.empty() || !spread.front()) continue;
        // The hit is tried on a copy, with repeated views dropped, so testing leaves the spread
        // itself unchanged.
        CellList views;
        for (auto& r : spread)
            if (r && std::find(views.begin(), views.end(), r) == views.end()) views.push_back(r);
        views.push_back(_hitCard);
        CardList cards = RobotMove::getList(views);
        if (!rules::isMeld(std::move(cards))) continue;
        engine::Node* areaNode = spread.front()->node().parent();
        RECTTransform* area = areaNode ? areaNode->getComponent<RECTTransform>() : nullptr;
        if (!area) continue;
        HitIndicate& marker = _hitPrefeb(area->node());
        // The marker carries the front card because HitCardTable identifies a spread by one of its
        // cards.
        marker._firstCard = spread.front()->_card;
        marker.node().setLocalPosition(area->getHitTargetPosition());
        _tmpHitList.push_back(marker.ref<HitIndicate>());
    }
}

void PlayUI::TableSpread(bool isEnable) {
    setText(_tableMsg, isEnable ? kSpreadPrompt : "");
    if (auto* n = _tableIndicator.get()) n->setActive(isEnable);
    if (auto* a = _tableAnimator.get()) {
        a->setEnabled(isEnable);
        if (isEnable) a->setTrigger("play");
    }
    if (auto* b = _tableSpreadBtn.get()) b->interactable = isEnable;
}

// Builds the new order in originalCard: complete groups first, then whatever is left in
// _tmpSortList. Each call flips _sortType, so pressing again gives the other arrangement.
void PlayUI::SortCardsList() {
    originalCard.clear();
    _tmpSortList.clear();
    _cards = RobotMove::getList(UserCards);
    for (auto& r : UserCards)
        if (CardCell* c = r.get())
            if (auto* img = c->card_img.get()) img->color = engine::Color::white();
    _tmpSortList = _cards;
    // The group pulled first wins a shared card, since it then leaves _tmpSortList. With 7 8 9 of
    // one suit and two more sevens, taking sequences first leaves 7 7 over, and taking trios first
    // leaves 8 9.
    if (_sortType == SortType::SortAAA) {
        GS::SortbyValue(_tmpSortList);
        PureSequenceFront();
        TrioFront();
    } else {
        GS::SortByValueColor(_tmpSortList);
        TrioFront();
        PureSequenceFront();
    }
    for (auto& c : _tmpSortList) originalCard.push_back(c);
    startCoroutine(ReArrangeCards(originalCard));
    _sortType = _sortType == SortType::SortAAA ? SortType::SortA23 : SortType::SortAAA;
}

namespace {

// Moves groups of three or more cards from rest to front, highest total first: 7 8 9 (24) goes
// ahead of 2 3 4 (9). The stable sort keeps groups with equal totals in the order they came.
void frontGroups(std::vector<CardList> groups, CardList& front, CardList& rest) {
    auto sum = [](const CardList& l) {
        int32_t s = 0;
        for (auto& c : l) s += c->card_value;
        return s;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](const CardList& a, const CardList& b) { return sum(a) > sum(b); });
    for (auto& grp : groups) {
        if (grp.size() <= 2) continue;
        for (auto& c : grp) {
            front.push_back(c);
            PlayUI::RemoveCardFromMainList(rest, c->card_name);
        }
    }
}

}  // namespace

void PlayUI::PureSequenceFront() { frontGroups(_roboMove->PureSequeces(_tmpSortList), originalCard, _tmpSortList); }

void PlayUI::TrioFront() { frontGroups(_roboMove->Trios(_tmpSortList), originalCard, _tmpSortList); }

// Puts the hand's nodes in the order of array, which is taken by value so that the coroutine owns
// it across the wait. UserCards isn't touched until ClearReassign.
engine::Task PlayUI::ReArrangeCards(CardList array) {
    HUDPlayer* me = seat(0);
    for (size_t i = 0; i < array.size(); ++i) {
        CardCell* c = userCardByName(array[i]->card_name);
        // A card whose parent is no longer the hand is passed over, so sorting can't disturb one
        // that has been laid or thrown.
        if (!c || !me || c->node().parent() != me->tmpCardParent.get()) continue;
        c->node().setLocalScale({1, 1, 1});
        c->ClearLift();
        c->node().setSiblingIndex(static_cast<int>(i));
    }
    co_await engine::nextPhysicsStep();
    ClearReassign();
}

// Brings the hand back to its resting state: in place, full size, upright, white, without shadow
// and enabled. It can be called again at any time, as cards already at full size get no new tween.
void PlayUI::ClearReassign() {
    HUDPlayer* me = seat(0);
    if (!me) return;
    me->assignCardRefs(UserCards);
    // Every card shrinks back to its plain size below, so none keeps a lift. The hand slides first:
    // sliding stops a card's tweens, which would cut the shrink short.
    for (auto& r : UserCards)
        if (CardCell* c = r.get()) c->ClearLift();
    me->ResetUserCards();
    for (auto& r : UserCards) {
        CardCell* c = r.get();
        if (!c) continue;
        engine::Node& n = c->node();
        if (n.localScale().x != 1.0f) engine::tween::scale(n, {1, 1, 1}, 0.15);
        engine::Vec3 e = n.localEulerAngles();
        if (e.z != 0 || e.y != 0) n.setLocalEulerAngles({0, 0, 0});
        c->setEnabled(true);
        if (auto* s = c->cardUpShadow.get()) s->setEnabled(false);
        if (auto* img = c->card_img.get()) img->color = engine::Color::white();
    }
    // Every change of the hand (draw, discard, spread, hit, sort) ends here: the figure follows it.
    SetDeadWood();
}

// Turns a hand card into a table card that shows its face and no longer responds. ShowFace matters
// for robots, whose drawn cards RoboResetCard turns face down.
void PlayUI::RestrictCardCell(CardCell& _cell) {
    _cell.ClearLift();
    _cell.ShowFace();
    _cell.setEnabled(false);
    if (auto* b = _cell.cardBtn.get()) b->setEnabled(false);
    if (auto* s = _cell.cardUpShadow.get()) s->setEnabled(false);
    if (auto* img = _cell.card_img.get()) img->color = engine::Color::white();
}

void PlayUI::ResetGroup(engine::Ref<RECTTransform> _trans) {
    if (auto* a = _trans.get()) a->ResetTableCards();
}

// Discards the card and ends the player's turn. DestroyPreOpenCard then hands the turn on or ends
// the hand.
void PlayUI::ThrowCard(CardCell& card) {
    GS& g = *GS::Inst.get();
    if (auto* img = card.card_img.get()) img->color = engine::Color::white();
    g.PlaySFX(4);
    // The ring goes to the card that takes the thrown card's place in the hand (else the last).
    const auto at = std::find_if(UserCards.begin(), UserCards.end(), [&](const CellRef& r) { return r.get() == &card; });
    // Worked out before the erase, while the card can still be found. With four cards, throwing
    // the one at 1 focuses the new card at 1; throwing the one at 3 gives min(3, 2), the last
    // card.
    const size_t place = static_cast<size_t>(at - UserCards.begin());
    std::erase_if(UserCards, [&](const CellRef& r) { return !r || r.get() == &card; });
    if (!UserCards.empty()) keepKeyFocusInHand(UserCards[std::min(place, UserCards.size() - 1)].get());
    engine::Node& n = card.node();
    n.setParent(TempCardParent.get(), true);
    if (auto* s = card.cardUpShadow.get()) s->setEnabled(false);
    engine::tween::move(n, worldOf(deckCardRef[1]), 0.6);
    engine::tween::punchScale(n, {1.5f, 1.5f, 1.5f}, 0.6);
    card.SetSize(kPileCard.x, kPileCard.y);
    card.setEnabled(false);
    // The cell is off but its button is on, because the card is now the open card and can be
    // taken; TakeCardFromDeck switches the button off again.
    if (auto* b = card.cardBtn.get()) b->setEnabled(true);
    OpenCard = card.ref<CardCell>();
    pileDiscarded(card._card);
    if (card._card) recordMove(0, "discard", card._card->card_name);
    cardTaken = false;
    userTurn = false;
    if (HUDPlayer* me = seat(0)) {
        // Each discard uses up one round and the counter stops at 0, where the label goes blank
        // instead of showing a zero.
        if (me->knockCounter > 0) --me->knockCounter;
        setText(_knockTxt, me->knockCounter > 0 ? roundsLeft(me->knockCounter) : std::string());
    }
    setKnockButton(false);
    UserShowOptions();
    startCoroutine(DestroyPreOpenCard());
}

// Does nothing for a null card or while the ring is hidden, so callers can pass a ref's get()
// unchecked.
void PlayUI::keepKeyFocusInHand(CardCell* card) {
    engine::KeyFocus& focus = engine::Engine::get().keyFocus();
    if (card && focus.ringVisible()) focus.focus(card->node());
}

// Destroys nothing: it re-lays the hand and waits 1.0, longer than the 0.6 flight to the pile.
// Then a hand with deadwood passes the turn, and a hand at 0 goes to PlayerTonk.
engine::Task PlayUI::DestroyPreOpenCard() {
    ClearReassign();
    co_await engine::wait(1.0);
    HUDPlayer* me = seat(0);
    if (me && me->playerDeadwood() != 0) NextPlayerTurn();
    else if (!isDestroyed()) co_await PlayerTonk(0, 0.8f);
}
