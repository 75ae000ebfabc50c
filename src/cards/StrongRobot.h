#pragma once
// The strong robot: every choice of a turn made from a PlayerView alone. It counts the cards it
// has not seen (the 52 less its hand, the spreads and the pile) and, for each choice, estimates
// over them how soon the hand goes out and what deadwood it keeps; for a knock, the chance that
// its deadwood is the lowest at the table. The same view always gives the same choice: the few
// random samples it takes are drawn from a generator seeded by the view.
#include <string>
#include <vector>

#include "cards/CARD.h"
#include "cards/PlayerView.h"

namespace strong_robot {

// Before the draw: true to draw from the deck, false to take the open card.
bool drawsFromDeck(const PlayerView& view);
// After the draw: the melds to lay from the hand, in the order to lay them. Every card that then
// fits a spread is hit as well (hitsAfter).
std::vector<CardList> spreadsToLay(const PlayerView& view);
// The cards of `view.hand` that fit the spreads once `laid` are on the table, in the order they
// can be hit (a card may fit only after an earlier hit extended a run).
CardList hitsAfter(const PlayerView& view, const std::vector<CardList>& laid);
// The discard from the hand as it is (melds laid and hits made).
CardRef discard(const PlayerView& view);
// Whether to knock now: at a No Knock table after the discard (the hand without it), at a
// Classic table at the start of the turn. Respects the seat's knock counter.
bool knocks(const PlayerView& view);
// The chance that the seat's deadwood now is the lowest at the table, estimated over the hands
// the others could hold.
double lowestDeadwoodChance(const PlayerView& view);

// The strong choice for the player's own turn, and why, in one line.
struct Hint {
    enum class Kind { None, TakeOpen, DrawDeck, Spread, Hit, Discard, Knock };
    Kind kind = Kind::None;
    CardList cards;      // the cards to spread, to hit or to discard (the open card to take)
    std::string reason;  // one line for the player
};
// `drawn`: the player has drawn this turn; `mayKnock`: the knock button is usable now.
Hint hintFor(const PlayerView& view, bool drawn, bool mayKnock);

}  // namespace strong_robot

namespace easy_robot {

// Draws from the deck unless the open card fits a spread on the table.
bool drawsFromDeck(const PlayerView& view);
// Throws the lowest card outside its melds, keeping the high ones.
CardRef discard(const PlayerView& view);

}  // namespace easy_robot
