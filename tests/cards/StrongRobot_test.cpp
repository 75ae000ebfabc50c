// The strong and easy robots' choices on small tables of cases. Every choice is a function of the
// view alone (tests/table/SeatView_scene_test.cpp checks that the table's hidden cards never
// reach it).
#include <gtest/gtest.h>

#include "CardsTestUtil.h"
#include "cards/StrongRobot.h"

using cardtest::card;
using cardtest::hand;
using cardtest::str;

namespace {

PlayerView view(const std::string& h, const std::string& open = "", std::vector<std::string> spreads = {},
                int deck = 30, int opponent = 5) {
    PlayerView v;
    v.hand = hand(h);
    for (const std::string& s : spreads) v.spreads.push_back(hand(s));
    if (!open.empty()) {
        v.openCard = card(open);
        v.pile.push_back(v.openCard);
    }
    v.deckCount = deck;
    v.opponentCards = {opponent};
    v.noKnock = true;
    return v;
}

TEST(StrongRobot, TakesAnOpenCardThatMeldsAndLeavesOneThatDoesNot) {
    struct Case { const char* hand; const char* open; std::vector<std::string> spreads; bool takes; };
    const Case cases[] = {
        {"C2 K9 L9 F13 L5", "F9", {}, true},         // the third nine
        {"F1 L7 C4 F8 L1", "K1", {}, true},          // the third ace: three cards fewer
        {"K13 L12 C3 F5 C8", "L10", {}, false},      // fits nothing
        {"K13 L12 C3 F5 C8", "L7", {"L4 L5 L6"}, true},  // hits a spread
        {"L4 L5", "L6", {}, true},                   // goes out: spread three, nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + " open " + c.open);
        EXPECT_EQ(!strong_robot::drawsFromDeck(view(c.hand, c.open, c.spreads)), c.takes);
    }
    EXPECT_TRUE(strong_robot::drawsFromDeck(view("L2 K9")));  // no open card
}

TEST(StrongRobot, LaysTheMeldsThatLeaveTheLeastAndHitsInTurn) {
    // Three sevens and a run through the fourth: both melds, nothing left.
    EXPECT_EQ(str(strong_robot::spreadsToLay(view("L5 L6 L7 K7 C7 F7"))), "K7 C7 F7 | L5 L6 L7");
    // The run and the set share the ten of L: the set of tens leaves less.
    EXPECT_EQ(str(strong_robot::spreadsToLay(view("L8 L9 L10 K10 C10 F13"))), "L10 K10 C10");
    EXPECT_TRUE(strong_robot::spreadsToLay(view("L2 K9 C13")).empty());
    // A hit that extends a run makes room for the next card.
    EXPECT_EQ(str(strong_robot::hitsAfter(view("L9 L8 C2", "", {"L5 L6 L7"}), {})), "L8 L9");
    // The nines are laid from the hand; the seven goes onto the run on the table.
    const PlayerView v = view("K9 C9 F9 L7 C13", "", {"L4 L5 L6"});
    const auto melds = strong_robot::spreadsToLay(v);
    EXPECT_EQ(str(melds), "K9 C9 F9");
    EXPECT_EQ(str(strong_robot::hitsAfter(v, melds)), "L7");
}

TEST(StrongRobot, DiscardsWhatLeastHelpsTheHandGoOut) {
    struct Case { const char* hand; std::vector<std::string> spreads; const char* pile; const char* throws; };
    const Case cases[] = {
        {"K9 C9 L4 F2 C13", {}, "", "C13"},          // the pair stays, the king goes
        {"K9 C9 L4 F2 C13 L13", {}, "", "L4"},       // two pairs stay
        // The other two nines are gone: that pair is dead, its high nine goes before the four.
        {"K9 C9 L4 F3 L2", {}, "L9 F9", "K9"},
        {"L12 L13 C2 K3", {}, "", "K3"},              // queen-king still wait for the jack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        PlayerView v = view(c.hand, "", c.spreads);
        v.pile = hand(c.pile);
        EXPECT_EQ(str({strong_robot::discard(v)}), c.throws);
    }
}

TEST(StrongRobot, KnocksOnlyWhenItsDeadwoodIsLikelyTheLowestAndTheCounterAllows) {
    PlayerView low = view("L1 K2", "", {}, 20, 5);
    EXPECT_GT(strong_robot::lowestDeadwoodChance(low), 0.9);
    EXPECT_TRUE(strong_robot::knocks(low));
    low.knockCounter = 2;
    EXPECT_FALSE(strong_robot::knocks(low));
    low.deckCount = 2;  // a deck nearly gone frees a No Knock table's robot from its counter
    EXPECT_TRUE(strong_robot::knocks(low));
    PlayerView high = view("L12 K13 C11", "", {}, 20, 5);
    EXPECT_LT(strong_robot::lowestDeadwoodChance(high), 0.5);
    EXPECT_FALSE(strong_robot::knocks(high));
}

TEST(StrongRobot, OneViewAlwaysGivesTheSameChoices) {
    PlayerView v = view("L5 K5 C9 F10 L11", "K10", {"C3 C4 C5"}, 18, 4);
    v.pile = hand("K13 F12 L1 C11 F2 K10");
    const double chance = strong_robot::lowestDeadwoodChance(v);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strong_robot::lowestDeadwoodChance(v), chance);
        EXPECT_EQ(str({strong_robot::discard(v)}), str({strong_robot::discard(v)}));
    }
}

TEST(StrongRobot, HintNamesTheChoiceAndWhy) {
    using Kind = strong_robot::Hint::Kind;
    struct Case { PlayerView view; bool drawn; Kind kind; const char* cards; };
    const Case cases[] = {
        {view("C2 K9 L9 F13 L5", "F9"), false, Kind::TakeOpen, "F9"},
        {view("K13 L12 C3 F5 C8", "L10"), false, Kind::DrawDeck, ""},
        {view("L5 L6 L7 K2 C13"), true, Kind::Spread, "L5 L6 L7"},
        {view("L8 K2 C13", "", {"L5 L6 L7"}), true, Kind::Hit, "L8"},
        {view("K9 C9 L4 F2 C13"), true, Kind::Discard, "C13"},
    };
    for (const Case& c : cases) {
        const auto h = strong_robot::hintFor(c.view, c.drawn, false);
        EXPECT_EQ(h.kind, c.kind) << c.cards;
        EXPECT_EQ(str(h.cards), c.cards);
        EXPECT_FALSE(h.reason.empty());
    }
    EXPECT_EQ(strong_robot::hintFor(view("L1 K2"), false, true).kind, Kind::Knock);
}

TEST(EasyRobot, DrawsBlindAndKeepsItsHighCards) {
    EXPECT_TRUE(easy_robot::drawsFromDeck(view("C2 K9 L9 F13 L5", "F9")));  // misses the third nine
    EXPECT_FALSE(easy_robot::drawsFromDeck(view("K13 C3", "L7", {"L4 L5 L6"})));
    EXPECT_EQ(str({easy_robot::discard(view("L5 L6 L7 K13 C2"))}), "C2");
}

}  // namespace
