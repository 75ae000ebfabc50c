// Every hand of a run plays exactly as it does on a table of its own: the game the run plays one
// hand after another on carries nothing from a hand into the next. The tables here bet big, so
// that each hand leaves levels gained, quests advanced, balances moved and broke robots behind.
#include <gtest/gtest.h>

#include <string>

#include "app/TableSimulator.h"
#include "engine/fakes/MemoryHandLedger.h"

namespace {

constexpr int kHands = 10;

// What a hand's record says about the hand itself (not the wall clock nor the ledger's numbering).
void expectSameHand(const engine::HandRecord& alone, const engine::HandRecord& inRun, int hand) {
    SCOPED_TRACE("hand " + std::to_string(hand));
    EXPECT_EQ(alone.table, inRun.table);
    EXPECT_EQ(alone.boot, inRun.boot);
    EXPECT_EQ(alone.seats, inRun.seats);
    EXPECT_EQ(alone.strengths, inRun.strengths);
    EXPECT_EQ(alone.faces, inRun.faces);
    EXPECT_EQ(alone.deck, inRun.deck);
    EXPECT_EQ(alone.moves, inRun.moves);
    EXPECT_TRUE(alone.finished && inRun.finished);
    EXPECT_EQ(alone.ending, inRun.ending);
    EXPECT_EQ(alone.winners, inRun.winners);
    EXPECT_EQ(alone.payout, inRun.payout);
    EXPECT_EQ(alone.balanceAfter, inRun.balanceAfter);
}

TEST(SimulateHandsAlone, EachHandOfARunPlaysAsOnATableOfItsOwn) {
    struct Table { int players; gameMode mode; SimulationConfig::Policy policy; };
    const Table tables[] = {
        {2, gameMode::Classic, SimulationConfig::Policy::Robot},
        {3, gameMode::NoKnock, SimulationConfig::Policy::Strong},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(std::to_string(t.players) + " players");
        SimulationConfig run;
        run.hands = kHands;
        run.players = t.players;
        run.mode = t.mode;
        run.policy = t.policy;
        run.boot = 400'000;
        run.seed = 5;
        engine::MemoryHandLedger together;
        run.ledger = &together;
        const SimulationResult whole = runTableSimulation(run);
        ASSERT_EQ(whole.hands, kHands);
        ASSERT_EQ(whole.stuck, 0);
        ASSERT_EQ(together.hands.size(), static_cast<size_t>(kHands));

        // Hand i alone: the part of a split into as many parts as hands that holds only it.
        SimulationResult alone;
        for (int i = 0; i < kHands; ++i) {
            SimulationConfig one = run;
            engine::MemoryHandLedger own;
            one.ledger = &own;
            one.shard = i;
            one.shards = kHands;
            const SimulationResult r = runTableSimulation(one);
            ASSERT_EQ(r.hands, 1);
            ASSERT_EQ(own.hands.size(), 1u);
            expectSameHand(own.hands.begin()->second, together.hands.at(i + 1), i);
            alone.add(r);
        }
        // Wins, chips, turns, virtual time and frames, hand by hand added up.
        EXPECT_EQ(formatSimulationJson(run, alone), formatSimulationJson(run, whole));
    }
}

}  // namespace

TEST(SimulateHandsAlone, TheLargestBootAllowedMovesChipsExactlyAsASmallOne) {
    // Past a few thousand chips the boot no longer changes the play: only the figures scale.
    SimulationConfig small;
    small.hands = 3;
    small.boot = 1000000000;
    SimulationConfig large = small;
    large.boot = largestBoot(large.hands);
    const SimulationResult a = runTableSimulation(small), b = runTableSimulation(large);
    ASSERT_EQ(a.hands, 3);
    ASSERT_EQ(b.hands, 3);
    EXPECT_EQ(a.knocks, b.knocks);
    EXPECT_EQ(a.tonks, b.tonks);
    for (size_t s = 0; s < a.seats.size(); ++s) {
        SCOPED_TRACE("seat " + std::to_string(s));
        EXPECT_EQ(a.seats[s].wins, b.seats[s].wins);
        EXPECT_TRUE(static_cast<__int128>(a.seats[s].net) * large.boot == static_cast<__int128>(b.seats[s].net) * small.boot)
            << a.seats[s].net << " at " << small.boot << " against " << b.seats[s].net << " at " << large.boot;
    }
}
