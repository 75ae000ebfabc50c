// The robots' turn at the table: draw, lay melds and hits, discard, then knock, tonk or pass.
#include <algorithm>

#include <fmt/format.h>

#include "cards/StrongRobot.h"
#include "cards/TableRules.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/RobotSeat.h"
#include "table/TableLayout.h"
#include "table/TableViewHelpers.h"

namespace {

using TableLayout::kRobotCard;
using TableLayout::kPileCard;
using table_view::worldOf;

// Robots are numbered from 1, so player 1 has entry 0 of roboDetails; player 0 and numbers past
// the end give null. The pointer leads into the game state, so callers fetch it again after a wait
// rather than keep it.
CardList* handOf(int32_t player) {
    GS* g = GS::Inst.get();
    if (!g || player < 1 || static_cast<size_t>(player) > g->roboDetails.size()) return nullptr;
    return &g->roboDetails[static_cast<size_t>(player - 1)].player_cards;
}

// Links card data to the view that shows it, by name; null means the hand has no such view.
CardCell* viewByName(const std::vector<CardCell*>& views, const std::string& name) {
    for (CardCell* c : views)
        if (c && c->_card && c->_card->card_name == name) return c;
    return nullptr;
}

}  // namespace

// First step of a robot's turn. The source is chosen before the thinking pause, but the state is
// read again after it, and each way out that can't draw goes through RobotTurnCut so the game
// doesn't stall on this seat.
engine::Task PlayUI::RobotTakeCard(int index) {
    GS& g = *GS::Inst.get();
    bool fromDeck = true;
    switch (strengthOf(g.turnNumber)) {
        case RobotStrength::Standard: fromDeck = robot_seat::drawsFromDeck(*_roboMove, g.turnNumber); break;
        case RobotStrength::Strong: fromDeck = strong_robot::drawsFromDeck(viewFor(g.turnNumber)); break;
        case RobotStrength::Easy: fromDeck = easy_robot::drawsFromDeck(viewFor(g.turnNumber)); break;
    }
    // With no open card on the pile the deck is the only source, whatever the strategy chose.
    fromDeck = fromDeck || !OpenCard;
    engine::log::debug("Robot Take {} ==== Deck Card :{}", index, fromDeck);
    co_await engine::wait(engine::Random::range(0.8f, 1.2f));

    GS& g2 = *GS::Inst.get();
    HUDPlayer* s = seat(index);
    engine::Node* hand = s ? s->tmpCardParent.get() : nullptr;
    CardList* cards = handOf(g2.turnNumber);
    if (!hand || !cards) {
        RobotTurnCut(index, "its seat or hand is gone");
        co_return;
    }
    g2.PlaySFX(4);
    const engine::Vec3 target = s->getLastTargetPosition();
    CardCell* view = nullptr;
    // Checked a second time because the open card may have gone during the pause.
    const bool deck = fromDeck || !OpenCard;
    if (deck) {
        if (g2.totalCards.empty() || !g2.cardPrefeb) {
            RobotTurnCut(index, "there is no card to draw");
            co_return;
        }
        view = &g2.cardPrefeb(*hand);
        view->_card = g2.totalCards.back();
        g2.totalCards.pop_back();
        showDeckCount();
    } else {
        view = OpenCard.get();
        pileTaken(view->_card);
    }
    // Remembered so that RoboResetCard can turn the card face down and straighten it once it
    // lands.
    RoboTransitCard = view->ref<CardCell>();
    if (view->_card) recordMove(index, deck ? "deck" : "open", view->_card->card_name);
    if (deck) moveLog.drewFromDeck();
    else moveLog.tookOpenCard(view->_card);
    view->SetSize(kRobotCard.x, kRobotCard.y);
    engine::Node& n = view->node();
    engine::tween::cancelAll(n);
    // Parent first, then position, so the card starts at the deck or pile and flies from there to
    // its slot.
    n.setParent(hand);
    n.setPosition(worldOf(deckCardRef[deck ? 0 : 1]));
    view->setEnabled(false);
    if (auto* b = view->cardBtn.get()) b->setEnabled(false);
    // The hand exists twice, as views under the seat and as cards in player_cards. Both must gain
    // the card, because the robot's decisions read the cards while laying and discarding look up
    // the views.
    cards->push_back(view->_card);
    engine::tween::moveLocal(n, target, 0.7);
    engine::tween::scale(n, {0.5f, 0.5f, 0.5f}, 0.7);
    engine::tween::rotateLocal(n, {0, 0, -360}, 0.6);
    // The turn goes on in this sequence: the next step runs now up to its first wait, as a
    // sequence of its own would, without a second start (a departed table starts nothing).
    if (!isDestroyed()) co_await RoboResetCard(index);
}

// Second step of the turn: settles the drawn card, lays melds, adds hits to spreads, then goes on
// to the discard. The seat is fetched again after the waits, and a missing one cuts the turn.
engine::Task PlayUI::RoboResetCard(int index) {
    // Matches the 0.7 flight started in RobotTakeCard, so the card is turned over on landing and
    // not in the air.
    co_await engine::wait(0.7);
    if (CardCell* c = RoboTransitCard.get()) {
        c->ShowBack();
        c->node().setLocalEulerAngles({0, 0, 0});
    }
    if (HUDPlayer* s = seat(index)) s->ResetUserCards();
    co_await engine::wait(0.3);

    const int32_t player = GS::Inst->turnNumber;
    const bool strong = strengthOf(player) == RobotStrength::Strong;
    std::vector<CardList> melds;
    if (strong) {
        melds = strong_robot::spreadsToLay(viewFor(player));
    } else {
        // MakeAllPossible leaves its result in _roboList. The copy taken from it stays fixed while
        // the loop below lays melds and waits between them.
        _roboMove->MakeAllPossible(robot_seat::handOf(player), 3);
        melds = _roboMove->_roboList;
    }
    HUDPlayer* s = seat(index);
    if (!s) {
        RobotTurnCut(index, "its seat is gone");
        co_return;
    }
    std::vector<CardCell*> snapshot = s->playerCardList();
    for (size_t m = 0; m < melds.size(); ++m) {
        CellList views;
        // A card without a view is left out, so views comes up short: two views for a meld of
        // three fail the size check, and the meld stays in the hand.
        for (const CardRef& c : melds[m])
            if (CardCell* v = viewByName(snapshot, c->card_name)) views.push_back(v->ref<CardCell>());
        // Only a whole meld is laid, checked on the cards its views show.
        CardList shown = views.size() == melds[m].size() ? RobotMove::getList(views) : CardList{};
        if (views.size() != melds[m].size() || !rules::isSpreadableMeld(shown)) {
            engine::log::warn("the robot at seat {} keeps a meld of {} cards: its hand shows no such meld", index,
                              melds[m].size());
            continue;
        }
        // The cards leave the hand data here, while SpreadCardTable moves the views; skipping
        // either would leave the two copies of the hand in disagreement.
        if (CardList* cards = handOf(player))
            for (const CardRef& c : melds[m]) RemoveCardFromMainList(*cards, c->card_name);
        SpreadCardTable(index, views);
        moveLog.spread(std::move(shown));
        // Longer than the 0.5 tweens of SpreadCardTable, so one spread has come to rest before the
        // next is laid.
        co_await engine::wait(1.5);
        s = seat(index);
        if (!s) {
            RobotTurnCut(index, "its seat is gone");
            co_return;
        }
        // Views laid in this spread have left the hand; refresh the lookup for the next meld.
        snapshot = s->playerCardList();
    }

    // One pass over the hand; the strong robot goes round again while a hit made room for more.
    // The spreads' cards are read once and again after each hit's wait: nothing else runs (to
    // change them or refill the table's list) between two waits of this turn.
    const std::vector<CardList>* spreads = &spreadCards();
    // A hit can open a place for a card already passed over. With 4 5 6 on the table and 8 7 in
    // hand, the 8 fails, the 7 is laid, and only a second round lays the 8. Each extra round needs
    // a hit, which uses up a card, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        // Held as refs, not plain pointers, because the loop waits after each hit; a view that has
        // gone reads as null and is skipped.
        std::vector<CellRef> second;
        s->appendCardRefs(second);
        for (size_t v = 0; v < second.size(); ++v) {
            CardCell* view = second[v].get();
            if (!view || !view->_card) continue;
            for (size_t k = 0; k < spreads->size(); ++k) {
                const CardList& cardsOfSpread = (*spreads)[k];
                if (cardsOfSpread.empty()) continue;
                if (RobotMove::CheckHitCardsGroupType(cardsOfSpread, view->_card) == GroupType::None) continue;
                _roboMove->RemoveCardFromList(view->_card);
                // HitCardTable takes the card to lay from this field, not from its arguments.
                _hitCard = second[v];
                if (CardList* cards = handOf(player)) RemoveCardFromMainList(*cards, view->_card->card_name);
                // Copied out because HitCardTable changes the spreads that cardsOfSpread refers
                // to.
                const CardRef first = cardsOfSpread.front();
                HitCardTable(first, index);
                moveLog.hit(view->_card);
                co_await engine::wait(1.0);
                spreads = &spreadCards();
                again = strong;
                // The card is on the table now, so the remaining spreads must not be tried with
                // it.
                break;
            }
        }
        s = seat(index);
        if (!s) {
            RobotTurnCut(index, "its seat is gone");
            co_return;
        }
    }
    const float pause = engine::Random::range(0.5f, 1.0f);
    if (!isDestroyed()) co_await RobotThrowCard(index, pause);
}

// Last step of the turn: picks and throws a card, then chooses between tonk, knock and pass. A
// hand already at 0 deadwood goes out without a discard.
engine::Task PlayUI::RobotThrowCard(int index, float _time) {
    HUDPlayer* s = seat(index);
    if (!s) {
        RobotTurnCut(index, "its seat is gone");
        co_return;
    }
    if (s->playerDeadwood() == 0) {
        moveLog.tonked();
        if (!isDestroyed()) co_await PlayerTonk(index, 0.5f);
        co_return;
    }
    // Kept in a local because turnNumber moves on to the next seat further down, while this
    // robot's cards and view are still needed.
    const int32_t player = GS::Inst->turnNumber;
    const RobotStrength strength = strengthOf(player);
    CardRef discard;
    switch (strength) {
        case RobotStrength::Standard: discard = _roboMove->backCard(robot_seat::handOf(player)); break;
        case RobotStrength::Strong: discard = strong_robot::discard(viewFor(player)); break;
        case RobotStrength::Easy: discard = easy_robot::discard(viewFor(player)); break;
    }
    if (!discard) {
        RobotTurnCut(index, "it has no card to discard");
        co_return;
    }
    // Only the name is carried across the pause; the view is looked up afresh afterwards, in case
    // the hand has changed.
    const std::string name = discard->card_name;
    co_await engine::wait(_time);

    GS& g = *GS::Inst.get();
    s = seat(index);
    if (!s) {
        RobotTurnCut(index, "its seat is gone");
        co_return;
    }
    std::vector<CardCell*> views = s->playerCardList();
    CardCell* view = viewByName(views, name);
    if (!view) {
        RobotTurnCut(index, "the card it chose to discard is not in its hand");
        co_return;
    }
    OpenCard = view->ref<CardCell>();
    view->ShowFace();
    engine::Node& n = view->node();
    engine::tween::cancelAll(n);
    n.setParent(TempCardParent.get(), true);
    view->SetSize(kPileCard.x, kPileCard.y);
    engine::tween::move(n, worldOf(deckCardRef[1]), 0.6);
    engine::tween::scale(n, {1, 1, 1}, 0.6);
    engine::tween::rotateLocal(n, {0, 0, 360}, 0.6);

    if (CardList* cards = handOf(player)) {
        RemoveCardFromMainList(*cards, name);
        // The views left in the hand: the list read above without the one that went to the pile.
        if (n.parent() != s->tmpCardParent.get()) std::erase(views, view);
        // Pairs the remaining views with the remaining cards by position, so both copies of the
        // hand agree again after the discard. The shorter list sets the limit.
        for (size_t i = 0; i < views.size() && i < cards->size(); ++i) views[i]->_card = (*cards)[i];
    }
    view->setEnabled(false);
    // As with the player's discard, the button stays on so that the open card can be taken.
    if (auto* b = view->cardBtn.get()) b->setEnabled(true);
    moveLog.discarded(view->_card);
    pileDiscarded(view->_card);
    if (view->_card) recordMove(index, "discard", view->_card->card_name);
    g.PlaySFX(4);
    // Wraps round to the player: with four at the table, 3 becomes (3 + 1) % 4 = 0. From here on,
    // player and index still mean the robot that has just discarded.
    g.turnNumber = (g.turnNumber + 1) % g.totalPlayer;
    s->ResetUserCards();

    // Stays Pass for a strong robot that neither reached 0 deadwood nor chose to knock.
    auto end = rules::RobotTurnEnd::Pass;
    if (strength == RobotStrength::Strong) {
        // The strong robot weighs the knock itself (after the discard, from its view).
        if (s->playerDeadwood() == 0) end = rules::RobotTurnEnd::Tonk;
        else if (g._gameMode == gameMode::NoKnock && strong_robot::knocks(viewFor(player))) end = rules::RobotTurnEnd::KnockCounted;
    } else {
        // The other robots leave the choice to a shared rule, which receives the deck size, the
        // knock counter and a source of random numbers.
        end = rules::robotTurnEnd(s->playerDeadwood(), static_cast<int>(g.totalCards.size()), s->knockCounter,
                                  g._gameMode == gameMode::NoKnock,
                                  [](int lo, int hi) { return engine::Random::range(lo, hi); });
    }
    switch (end) {
        case rules::RobotTurnEnd::Tonk:
            moveLog.tonked();
            // The 0.7 here and in the knock cases lets the 0.6 flight to the pile finish before
            // the hand ends.
            co_await engine::wait(0.7);
            if (!isDestroyed()) co_await PlayerTonk(index, 0);
            co_return;
        case rules::RobotTurnEnd::Knock:
            moveLog.knocked();
            co_await engine::wait(0.7);
            if (!isDestroyed()) co_await PlayerKnock(index, 0);
            co_return;
        case rules::RobotTurnEnd::Pass:
            co_await engine::wait(engine::Random::range(1.0f, 1.2f));
            // Only a passed turn uses up a round of the robot's counter, going from 3 to 2 for
            // example and stopping at 0.
            if (HUDPlayer* again = seat(index); again && again->knockCounter > 0) --again->knockCounter;
            NextPlayerTurn();
            co_return;
        case rules::RobotTurnEnd::KnockCounted:
            moveLog.knocked();
            co_await engine::wait(0.7);
            if (!isDestroyed()) co_await PlayerKnock(index, 1);
            co_return;
    }
}

// Way out for a robot that can't finish its turn. It logs the reason and moves turnNumber on
// before NextPlayerTurn, as a completed turn does, but discards nothing. Once the hand is over or
// the game state is gone, it only logs.
void PlayUI::RobotTurnCut(int index, const char* why) {
    engine::log::warn("the robot at seat {} passes its turn: {}", index, why);
    if (handOver_ || !GS::Inst) return;
    GS& g = *GS::Inst;
    // The lower limit of 1 keeps the modulus from being zero when totalPlayer isn't set.
    g.turnNumber = (g.turnNumber + 1) % std::max(1, g.totalPlayer);
    if (HUDPlayer* s = seat(index)) s->ResetUserCards();
    NextPlayerTurn();
}
