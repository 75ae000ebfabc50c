// What a seat sees of a real table, and the strong robot's promise: its choices do not depend on
// the cards it cannot see. Mid-hand, the player's hand and the deck are dealt anew among
// themselves many times; the robot's view and every choice it makes stay exactly the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cards/StrongRobot.h"
#include "support/TableFixture.h"

namespace {

std::string names(const CardList& cards) {
    std::string out;
    for (const CardRef& c : cards) out += TableFixture::shortOf(*c) + " ";
    return out;
}

// Everything a view holds, as text.
std::string describe(const PlayerView& v) {
    std::string out = "hand " + names(v.hand) + "| pile " + names(v.pile) + "| open " +
                      (v.openCard ? TableFixture::shortOf(*v.openCard) : "-") + " | spreads ";
    for (const CardList& s : v.spreads) out += names(s) + "/ ";
    out += "| deck " + std::to_string(v.deckCount) + " | others";
    for (int n : v.opponentCards) out += " " + std::to_string(n);
    out += " | counter " + std::to_string(v.knockCounter) + (v.noKnock ? " noknock" : "");
    return out;
}

// The robot's choices for its next turn, from its view of the table now.
std::string choices(const PlayerView& v) {
    PlayerView drawn = v;
    drawn.hand.push_back(v.openCard);
    const auto melds = strong_robot::spreadsToLay(drawn);
    std::string out = strong_robot::drawsFromDeck(v) ? "deck" : "open";
    for (const CardList& m : melds) out += " spread " + names(m);
    out += " hits " + names(strong_robot::hitsAfter(drawn, melds));
    out += " discard " + TableFixture::shortOf(*strong_robot::discard(v));
    out += strong_robot::knocks(v) ? " knock" : " pass";
    return out;
}

TEST(SeatView, TheStrongRobotsChoicesDoNotDependOnHiddenCards) {
    TableFixture t(2, gameMode::NoKnock);
    TableFixture::gs().seatStrengths[1] = RobotStrength::Strong;
    // The robot plays first: it draws, lays the sevens and throws; the player draws and throws.
    t.open({{"L2", "K5", "C9", "F12", "L13"}, {"K7", "C7", "F7", "L8", "K11"}}, {"F2", "K3", "C12"}, 1);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("L13")->node());
    t.settle(0.2);

    PlayUI& table = t.table();
    GS& gs = TableFixture::gs();
    ASSERT_FALSE(table._spreadLists.empty());
    ASSERT_TRUE(table.viewFor(1).openCard);
    const std::string seen = describe(table.viewFor(1));
    const std::string chosen = choices(table.viewFor(1));

    // The hidden cards: the player's hand and the deck, dealt anew among themselves.
    std::mt19937 rng(11);
    for (int round = 0; round < 25; ++round) {
        CardList hidden = gs.totalCards;
        for (const auto& r : table.UserCards) hidden.push_back(r->_card);
        std::shuffle(hidden.begin(), hidden.end(), rng);
        size_t at = 0;
        for (const auto& r : table.UserCards) r->_card = hidden[at++];
        gs.totalCards.assign(hidden.begin() + static_cast<long>(at), hidden.end());
        ASSERT_EQ(describe(table.viewFor(1)), seen) << "round " << round;
        ASSERT_EQ(choices(table.viewFor(1)), chosen) << "round " << round;
    }

    // The same check fails as it should when a card the robot sees changes: one of its own.
    std::swap(gs.roboDetails[0].player_cards.front(), gs.totalCards.front());
    EXPECT_NE(describe(table.viewFor(1)), seen);
}

TEST(SeatView, ThePileIsEveryDiscardLessTheCardsTakenBack) {
    TableFixture t(2, gameMode::Classic);
    TableFixture::gs().seatStrengths[1] = RobotStrength::Standard;
    // The player throws K5; the robot's pair of fives takes it back off the pile and lays them.
    t.open({{"L2", "K5", "C9", "F12", "L13"}, {"C5", "F5", "L8", "K11", "F1"}}, {"F2", "K3", "C12", "L4"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("K5")->node());
    ASSERT_TRUE(t.waitForMyTurn());
    PlayUI& table = t.table();
    const PlayerView v = table.viewFor(0);
    ASSERT_EQ(v.pile.size(), 1u);  // K5 went back into the robot's hand; only its discard lies there
    EXPECT_NE(TableFixture::shortOf(*v.pile.front()), "K5");
    ASSERT_TRUE(v.openCard);
    EXPECT_EQ(TableFixture::shortOf(*v.openCard), TableFixture::shortOf(*v.pile.back()));
    EXPECT_EQ(v.hand.size(), 5u);
    ASSERT_EQ(v.spreads.size(), 1u);  // the three fives
    EXPECT_EQ(names(v.spreads.front()), "K5 C5 F5 ");
    EXPECT_EQ(v.opponentCards, std::vector<int>{2});  // five, one taken, three laid, one thrown
    EXPECT_EQ(v.deckCount, static_cast<int>(TableFixture::gs().totalCards.size()));
    EXPECT_TRUE(v.tiesWon);
}

}  // namespace
