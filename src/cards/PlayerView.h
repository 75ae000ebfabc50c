#pragma once
// What one seat at the table can see, and nothing more: its own hand, the spreads on the table,
// the discard pile as it was played, the number of cards in the deck and in every other hand.
// The decisions of the strong robot and the player's hint read only this. It holds no deck, no
// other hand and no link back to the table, so nothing reached from it is a hidden card.
#include <cstdint>
#include <vector>

#include "cards/CARD.h"

struct PlayerView {
    CardList hand;                    // the seat's own cards
    std::vector<CardList> spreads;    // every spread on the table, in the order laid
    CardList pile;                    // the discard pile, oldest first (cards taken back left out)
    CardRef openCard;                 // the top of the pile, or null before the first discard
    int deckCount = 0;                // cards left in the deck
    std::vector<int> opponentCards;   // cards in each other hand, in seat order after this one
    bool noKnock = false;             // a No Knock table
    int32_t knockCounter = 0;         // the seat's own discards still needed before a knock
    bool tiesWon = false;             // the seat wins a tie on deadwood (it ranks before the others)
};
