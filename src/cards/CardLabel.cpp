#include "cards/CardLabel.h"

#include <array>

std::string rankLabel(int32_t value) {
    static const std::array<const char*, 14> names{"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return value >= 1 && value <= 13 ? names[size_t(value)] : names[0];
}

std::string suitSymbol(CardType type) {
    switch (type) {
    case CardType::L: return "\u2665";
    case CardType::K: return "\u2660";
    case CardType::C: return "\u2666";
    case CardType::F: return "\u2663";
    }
    return "?";
}

std::string cardLabel(const CARD& card) { return rankLabel(card.card_value) + suitSymbol(card.card_type); }

std::string rankGroupLabel(int count, int32_t value) {
    static const std::array<const char*, 5> counts{"", "one", "two", "three", "four"};
    std::string n = count >= 1 && count <= 4 ? counts[size_t(count)] : std::to_string(count);
    std::string rank;
    switch (value) {
    case 1: rank = "aces"; break;
    case 11: rank = "jacks"; break;
    case 12: rank = "queens"; break;
    case 13: rank = "kings"; break;
    default: rank = rankLabel(value) + "s"; break;
    }
    return n + " " + rank;
}
