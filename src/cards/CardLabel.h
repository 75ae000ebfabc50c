#pragma once
// Short texts that name cards for a player: "A♥", "10♠", "K♣"; "three 7s", "four kings".
#include <string>

#include "cards/CARD.h"

// Rank as printed on the card's corner: "A", "2" … "10", "J", "Q", "K"; "?" outside 1…13.
std::string rankLabel(int32_t value);
// The suit's symbol (L hearts, K spades, C diamonds, F clubs).
std::string suitSymbol(CardType type);
// Rank and suit: "2♠".
std::string cardLabel(const CARD& card);
// "three 7s", "four aces": a group of `count` cards of one rank.
std::string rankGroupLabel(int count, int32_t value);
