// One decision of the strong robot, on a table in the middle of a hand: a table must never wait
// on it (each stays well under 1 ms).
#include <benchmark/benchmark.h>

#include "cards/CardsTestUtil.h"
#include "cards/StrongRobot.h"

namespace {

// Six cards after the draw, two spreads down, a pile of ten and half the deck gone.
PlayerView midHand(bool drawn) {
    PlayerView v;
    v.hand = cardtest::hand(drawn ? "L5 K5 C9 F10 L11 K2" : "L5 K5 C9 F10 L11");
    v.spreads = {cardtest::hand("C3 C4 C5"), cardtest::hand("F7 L7 K7")};
    v.pile = cardtest::hand("K13 F12 L1 C11 F2 K9 L3 C13 F6 K10");
    v.openCard = v.pile.back();
    v.deckCount = 18;
    v.opponentCards = {5};
    v.noKnock = true;
    return v;
}

void BM_StrongDraw(benchmark::State& state) {
    const PlayerView v = midHand(false);
    for (auto _ : state) benchmark::DoNotOptimize(strong_robot::drawsFromDeck(v));
}
BENCHMARK(BM_StrongDraw)->Unit(benchmark::kMicrosecond);

// The first draw of a hand: one card on the pile, so nearly every card is unseen.
void BM_StrongDrawFirstTurn(benchmark::State& state) {
    PlayerView v;
    v.hand = cardtest::hand("L5 K6 C9 F10 L12");
    v.pile = cardtest::hand("K7");
    v.openCard = v.pile.back();
    v.deckCount = 41;
    v.opponentCards = {5};
    for (auto _ : state) benchmark::DoNotOptimize(strong_robot::drawsFromDeck(v));
}
BENCHMARK(BM_StrongDrawFirstTurn)->Unit(benchmark::kMicrosecond);

void BM_StrongLays(benchmark::State& state) {
    const PlayerView v = midHand(true);
    for (auto _ : state) benchmark::DoNotOptimize(strong_robot::spreadsToLay(v));
}
BENCHMARK(BM_StrongLays)->Unit(benchmark::kMicrosecond);

void BM_StrongDiscard(benchmark::State& state) {
    const PlayerView v = midHand(true);
    for (auto _ : state) benchmark::DoNotOptimize(strong_robot::discard(v));
}
BENCHMARK(BM_StrongDiscard)->Unit(benchmark::kMicrosecond);

void BM_StrongKnock(benchmark::State& state) {
    PlayerView v = midHand(false);
    v.hand = cardtest::hand("L1 K2 C3");
    for (auto _ : state) benchmark::DoNotOptimize(strong_robot::knocks(v));
}
BENCHMARK(BM_StrongKnock)->Unit(benchmark::kMicrosecond);

}  // namespace
