#pragma once
// The deck and the two hand orders. GS exposes these as its own static members; they live here so
// the meld rules can use them without depending on the global state.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cards/CARD.h"
#include "engine/Random.h"
#include "engine/Sprites.h"

namespace deck {

// Forward Fisher-Yates over the whole array: position i swaps with i + floor(u * (n - i)).
template <class T>
void ShuffleArray(std::vector<T>& array) {
    const std::size_t n = array.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto r = i + static_cast<std::size_t>(std::floor(engine::Random::value() * static_cast<double>(n - i)));
        r = std::min(r, n - 1);  // u < 1 keeps r below n; the clamp only guards the arithmetic
        using std::swap;
        swap(array[i], array[r]);
    }
}

// One backward pass: for n = count-1 down to 1, swap n with a uniform pick from [n, count-1].
// Element 0 never moves in this pass; the deck's first shuffle has already placed it at random.
template <class T>
void ShuffleList(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    int n = count;
    while (n > 1) {
        --n;
        int k = engine::Random::rangeInclusive(n, count - 1);
        using std::swap;
        swap(list[static_cast<std::size_t>(n)], list[static_cast<std::size_t>(k)]);
    }
}

// Reorders by suit (L, K, C, F), ascending value within a suit; returns the same list.
CardList& SortByValueColor(CardList& array);
// Reorders by ascending value, equal values in suit order; returns the same list.
CardList& SortbyValue(CardList& array);

// Shuffles the face pictures in place (the caller's array keeps the new order), makes one card
// per picture in that order and gives the list one more shuffling pass. A picture whose name has
// no decimal rank stops the building: the cards made before it are returned, unshuffled by the
// last pass, and an error is logged.
CardList buildDeck(std::vector<engine::Sprite>& originalCard);

}  // namespace deck
