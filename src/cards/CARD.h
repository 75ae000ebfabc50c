#pragma once
// One playing card. Hands, spreads and the discard pile hold references (CardRef) to the
// records the deck owns, never copies; two records are the same card when their names are equal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardType.h"
#include "engine/Sprites.h"

class CARD {
public:
    std::string card_name;       // face picture's name, unique within the deck
    engine::Sprite card_sprite;  // face picture
    CardType card_type = CardType::L;
    int32_t card_value = 0;      // 1 ace … 13 king; 0 in a new record

    CARD() = default;
    explicit CARD(engine::Sprite sprite) : card_sprite(std::move(sprite)) {}

    // Deadwood counted for this card when it is left outside melds: its plain value.
    int32_t deadwoodValue() const { return card_value; }
    // Fills name, suit and value from the face picture's name. Returns false (leaving the
    // value at 0) when the name's tail is not a decimal number.
    bool setCardDetail();
};

// Shared reference to a deck record; the one card-list element type used everywhere.
using CardRef = std::shared_ptr<CARD>;
using CardList = std::vector<CardRef>;

// Same card (by name), as every lookup compares.
inline bool sameCard(const CARD& a, const CARD& b) { return a.card_name == b.card_name; }
