#pragma once
// Small helpers for card tests: cards written as suit letter + value ("L5", "K13").
#include <sstream>
#include <string>

#include "cards/CARD.h"
#include "cards/CardFaces.h"

namespace cardtest {

inline CardRef card(const std::string& code) {
    auto c = std::make_shared<CARD>(engine::Sprite{cardfaces::faceName(code[0], std::stoi(code.substr(1)))});
    c->setCardDetail();
    return c;
}

inline CardList hand(const std::string& codes) {
    CardList out;
    std::istringstream in(codes);
    std::string code;
    while (in >> code) out.push_back(card(code));
    return out;
}

inline char suitLetter(CardType t) { return "LKCF"[static_cast<int>(t)]; }

inline std::string str(const CardList& list) {
    std::string out;
    for (const CardRef& c : list) {
        if (!out.empty()) out += ' ';
        out += suitLetter(c->card_type);
        out += std::to_string(c->card_value);
    }
    return out;
}

inline std::string str(const std::vector<CardList>& lists) {
    std::string out;
    for (const CardList& l : lists) {
        if (!out.empty()) out += " | ";
        out += str(l);
    }
    return out;
}

}  // namespace cardtest
