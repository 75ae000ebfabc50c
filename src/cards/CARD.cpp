#include "cards/CARD.h"

#include <charconv>

bool CARD::setCardDetail() {
    card_name = card_sprite.name;
    if (card_name.find('F') != std::string::npos) card_type = CardType::F;
    else if (card_name.find('K') != std::string::npos) card_type = CardType::K;
    else if (card_name.find('C') != std::string::npos) card_type = CardType::C;
    else card_type = CardType::L;

    // The rank is the whole tail from index 2; a tail that is not a number leaves the value 0.
    if (card_name.size() < 3) return false;
    const char* first = card_name.data() + 2;
    const char* last = card_name.data() + card_name.size();
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc{} || ptr != last) return false;
    card_value = v;
    return true;
}
