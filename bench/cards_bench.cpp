#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "cards/CardFaces.h"
#include "cards/Deck.h"
#include "cards/RobotMove.h"

namespace {

CardList makeHand(std::initializer_list<const char*> names) {
    CardList h;
    for (const char* n : names) {
        h.push_back(std::make_shared<CARD>(engine::Sprite{n}));
        h.back()->setCardDetail();
    }
    return h;
}

// The search as a robot turn runs it: restart the meld list, then search.
void runSearch(benchmark::State& state, const CardList& hand) {
    RobotMove rm;
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        rm.restartRoboList();
        rm.MakeAllRoboPossibleSequence(hand, length);
        benchmark::DoNotOptimize(rm.roboDeadwood());
    }
}

void BM_MeldSearch5(benchmark::State& state) {
    runSearch(state, makeHand({"L_5", "L_6", "L_7", "K_7", "C_7"}));
}
BENCHMARK(BM_MeldSearch5)->Arg(3)->Arg(2);

void BM_MeldSearch6(benchmark::State& state) {
    runSearch(state, makeHand({"F_9", "L_5", "K_7", "L_6", "C_7", "L_7"}));
}
BENCHMARK(BM_MeldSearch6)->Arg(3)->Arg(2);

// Dealt hands of six from shuffled decks, cycled so the branches are not learnt.
void BM_MeldSearchRandom6(benchmark::State& state) {
    std::mt19937 gen(7);
    auto faces = cardFaceSprites();
    CardList deckCards;
    for (auto& f : faces) {
        deckCards.push_back(std::make_shared<CARD>(f));
        deckCards.back()->setCardDetail();
    }
    std::vector<CardList> hands;
    for (int i = 0; i < 256; ++i) {
        std::shuffle(deckCards.begin(), deckCards.end(), gen);
        hands.emplace_back(deckCards.begin(), deckCards.begin() + 6);
    }
    RobotMove rm;
    const int length = static_cast<int>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        rm.restartRoboList();
        rm.MakeAllRoboPossibleSequence(hands[i++ & 255], length);
        benchmark::DoNotOptimize(rm.roboDeadwood());
    }
}
BENCHMARK(BM_MeldSearchRandom6)->Arg(3)->Arg(2);

void BM_HitCheck(benchmark::State& state) {
    CardList spread = makeHand({"K_4", "K_5", "K_6"});
    CardRef hit = makeHand({"K_7"})[0];
    for (auto _ : state) benchmark::DoNotOptimize(RobotMove::CheckHitCardsGroupType(spread, hit));
}
BENCHMARK(BM_HitCheck);

void BM_BuildDeck(benchmark::State& state) {
    auto pictures = cardFaceSprites();
    for (auto _ : state) {
        CardList cards = deck::buildDeck(pictures);
        benchmark::DoNotOptimize(cards.data());
    }
}
BENCHMARK(BM_BuildDeck);

void BM_SortHand6(benchmark::State& state) {
    CardList hand = makeHand({"F_9", "L_5", "K_7", "L_6", "C_7", "L_7"});
    CardList work;
    for (auto _ : state) {
        work = hand;
        deck::SortByValueColor(work);
        deck::SortbyValue(work);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_SortHand6);

}  // namespace
