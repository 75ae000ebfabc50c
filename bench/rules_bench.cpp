// The reference for the table's cost: whole hands played by the rules alone, with no scene, no
// clock and no views. The same deck code and the same RobotMove decisions as the table, in the
// table's turn flow: deal five each, the deal's auto win, then turns of draw (deck or open card),
// melds, hits and a discard, ending in a tonk, a knock or an empty deck.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "cards/CardFaces.h"
#include "cards/Deck.h"
#include "cards/RobotMove.h"
#include "engine/Random.h"

namespace {

constexpr int kLongHandTurns = 120;  // the table's long-hand cut-off

int32_t deadwood(const CardList& hand) {
    return std::accumulate(hand.begin(), hand.end(), 0, [](int32_t s, const CardRef& c) { return s + c->card_value; });
}

void removeByName(CardList& list, const CardRef& card) {
    auto it = std::find_if(list.begin(), list.end(), [&](const CardRef& c) { return c->card_name == card->card_name; });
    if (it != list.end()) list.erase(it);
}

struct RulesTable {
    int players = 2;
    bool noKnock = false;
    std::vector<engine::Sprite> faces = cardFaceSprites();
    RobotMove moves;

    // Plays one hand; returns the number of turns it took.
    int playHand() {
        CardList deckCards = deck::buildDeck(faces);
        std::array<CardList, 3> hands;
        std::vector<CardList> spreads;
        CardRef open;
        for (int i = 0; i < 5 * players && !deckCards.empty(); ++i) {
            hands[static_cast<size_t>(i % players)].push_back(deckCards.back());
            deckCards.pop_back();
        }
        for (int s = 0; s < players; ++s) deck::SortByValueColor(hands[static_cast<size_t>(s)]);
        for (int s = 0; s < players; ++s) {
            int32_t d = deadwood(hands[static_cast<size_t>(s)]);
            if (d < 14 || d == 49 || d == 50) return 0;  // auto win on the deal
        }
        int turn = 0;
        for (int seat = 0;; seat = (seat + 1) % players) {
            if (deckCards.empty()) return turn;  // deck empty: lowest deadwood wins
            ++turn;
            CardList& hand = hands[static_cast<size_t>(seat)];
            if (!noKnock && turn > players && deadwood(hand) < engine::Random::range(6, 10)) return turn;  // knock
            bool fromDeck = turn > kLongHandTurns || moves.RobotChooseCard(hand, open, spreads);
            if (fromDeck || !open) {
                hand.push_back(deckCards.back());
                deckCards.pop_back();
            } else {
                hand.push_back(open);
                open = nullptr;
            }
            moves.MakeAllPossible(hand, 3);
            for (const CardList& meld : moves._roboList) {
                for (const CardRef& c : meld) removeByName(hand, c);
                spreads.push_back(meld);
            }
            for (size_t i = 0; i < hand.size();) {
                bool hit = false;
                for (CardList& spread : spreads)
                    if (RobotMove::CheckHitCardsGroupType(spread, hand[i]) != GroupType::None) {
                        spread.push_back(hand[i]);
                        hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(i));
                        hit = true;
                        break;
                    }
                if (!hit) ++i;
            }
            if (hand.empty()) return turn;  // tonk
            CardRef discard = moves.backCard(hand);
            removeByName(hand, discard);
            open = discard;
            if (hand.empty()) return turn;  // tonk
            if (noKnock && static_cast<int>(deckCards.size()) < engine::Random::range(3, 5)) return turn;
        }
    }
};

void BM_RulesOnlyHands(benchmark::State& state) {
    RulesTable t;
    t.players = static_cast<int>(state.range(0));
    t.noKnock = state.range(1) != 0;
    engine::Random::seed(42);
    int64_t hands = 0, turns = 0;
    for (auto _ : state) {
        turns += t.playHand();
        ++hands;
    }
    state.counters["hands_per_s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
    state.counters["turns_per_hand"] = hands ? static_cast<double>(turns) / static_cast<double>(hands) : 0;
}
BENCHMARK(BM_RulesOnlyHands)
    ->ArgNames({"players", "noknock"})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
