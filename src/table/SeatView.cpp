// What a seat at the table can see, built from the table on display: the seat's own hand, the
// spreads, the pile as played and the card counts. Nothing else of the deck or the other hands
// is copied into the view.
#include <algorithm>

#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/RobotSeat.h"

namespace {

// Cards in player `player`'s hand: the player's views, or a robot's list.
size_t handSize(const PlayUI& table, int player) {
    if (player == 0) {
        size_t n = 0;
        for (const auto& r : table.UserCards) n += r && r->_card;
        return n;
    }
    return robot_seat::handOf(player).size();
}

}  // namespace

void PlayUI::pileDiscarded(const CardRef& card) {
    if (card) pile_.push_back(card);
}

void PlayUI::pileTaken(const CardRef& card) {
    if (!card) return;
    auto it = std::find_if(pile_.rbegin(), pile_.rend(), [&](const CardRef& c) { return c && sameCard(*c, *card); });
    if (it != pile_.rend()) pile_.erase(std::next(it).base());
}

RobotStrength PlayUI::strengthOf(int player) const {
    GS* gs = GS::Inst.get();
    return gs ? gs->strengthOf(player) : RobotStrength::Standard;
}

PlayerView PlayUI::viewFor(int player) const {
    PlayerView v;
    const GS* gs = GS::Inst.get();
    const int players = gs ? std::clamp(gs->totalPlayer, 2, 3) : 2;
    if (player == 0) {
        for (const auto& r : UserCards)
            if (r && r->_card) v.hand.push_back(r->_card);
    } else {
        v.hand = robot_seat::handOf(player);
    }
    for (const auto& s : _spreadLists) v.spreads.push_back(RobotMove::getList(s));
    v.pile = pile_;
    if (CardCell* open = OpenCard.get(); open && open->_card && !pile_.empty() && sameCard(*pile_.back(), *open->_card))
        v.openCard = open->_card;
    v.deckCount = gs ? static_cast<int>(gs->totalCards.size()) : 0;
    for (int k = 1; k < players; ++k) v.opponentCards.push_back(static_cast<int>(handSize(*this, (player + k) % players)));
    v.noKnock = gs && gs->_gameMode == gameMode::NoKnock;
    if (HUDPlayer* h = seat(seatOf(player))) v.knockCounter = h->knockCounter;
    v.tiesWon = player == 0;
    return v;
}
