#include "cards/Deck.h"

#include "engine/Log.h"

namespace deck {
namespace {

// Stable insertion sort: hands are a handful of cards, and unlike std::stable_sort it never
// allocates a scratch buffer.
template <class Less>
void stableSort(CardList& list, Less less) {
    if (list.size() > 64) {
        std::stable_sort(list.begin(), list.end(), less);
        return;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        CardRef key = std::move(list[i]);
        std::size_t j = i;
        while (j > 0 && less(key, list[j - 1])) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(key);
    }
}

bool bySuit(const CardRef& a, const CardRef& b) { return a->card_type < b->card_type; }
bool byValue(const CardRef& a, const CardRef& b) { return a->card_value < b->card_value; }

}  // namespace

CardList& SortByValueColor(CardList& array) {
    stableSort(array, bySuit);
    // Exchange sort confined to cards of one suit.
    const std::size_t count = array.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (array[i]->card_type == array[j]->card_type && array[j]->card_value < array[i]->card_value)
                std::swap(array[i], array[j]);
        }
    }
    return array;
}

CardList& SortbyValue(CardList& array) {
    stableSort(array, bySuit);
    stableSort(array, byValue);  // stable, so equal values keep the suit order
    return array;
}

CardList buildDeck(std::vector<engine::Sprite>& originalCard) {
    CardList cards;
    ShuffleArray(originalCard);
    cards.reserve(originalCard.size());
    for (const engine::Sprite& sprite : originalCard) {
        auto card = std::make_shared<CARD>(sprite);
        if (!card->setCardDetail()) {
            engine::log::error("deck: face picture '{}' has no rank; deck stopped at {} cards", sprite.name,
                               cards.size());
            return cards;
        }
        cards.push_back(std::move(card));
    }
    ShuffleList(cards);
    return cards;
}

}  // namespace deck
