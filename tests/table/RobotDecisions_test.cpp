#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "cards/CardFaces.h"
#include "cards/RobotMove.h"

namespace {

CardRef card(const std::string& s) {
    auto c = std::make_shared<CARD>(engine::Sprite{cardfaces::faceName(s[0], std::stoi(s.substr(1)))});
    c->setCardDetail();
    return c;
}

CardList cards(const std::string& list) {
    CardList out;
    std::istringstream in(list);
    for (std::string s; in >> s;) out.push_back(card(s));
    return out;
}

struct DrawCase {
    const char* hand;
    const char* open;     // "" = no open card
    const char* spread;   // "" = none on the table
    bool fromDeck;
};

class RobotDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RobotDraw, ChoosesTheSource) {
    const DrawCase& c = GetParam();
    RobotMove mv;
    std::vector<CardList> spreads;
    if (*c.spread) spreads.push_back(cards(c.spread));
    CardRef open = *c.open ? card(c.open) : nullptr;
    EXPECT_EQ(mv.RobotChooseCard(cards(c.hand), open, spreads), c.fromDeck);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RobotDraw,
    ::testing::Values(DrawCase{"C2 K9 L9 F13 L5", "", "", true},            // nothing on the pile
                      DrawCase{"K13 L12 C3 F5 C8", "L7", "L4 L5 L6", false},  // fits a spread on the table
                      DrawCase{"C2 K9 L9 F13 L5", "F9", "", false},          // makes three nines
                      DrawCase{"K13 L12 C3 F5 C8", "L10", "", true},         // fits nothing
                      DrawCase{"K13 L12 C3 F5 C8", "F13", "", false},        // makes a pair to keep
                      DrawCase{"K13 L12 C3 F5 C8", "L11", "", true},         // a two-card run is not kept
                      DrawCase{"K13 L12 C3 F5 C8", "L2", "K4 K5 K6", true}));  // wrong suit for the run

TEST(RobotDiscard, HighestSingleCardGoesAndPairsStay) {
    RobotMove mv;
    CardRef out = mv.backCard(cards("K9 C9 L4 F2"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->card_name, cardfaces::faceName('L', 4));
}

TEST(RobotDiscard, EveryCardInAMeldGivesTheHighestOfTheHand) {
    RobotMove mv;
    CardRef out = mv.backCard(cards("L3 L4 L5 K8 C8"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->card_value, 8);
}

TEST(RobotDiscard, SequenceStaysEvenWhenHigher) {
    RobotMove mv;
    CardRef out = mv.backCard(cards("K11 K12 K13 C2 F6"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->card_name, cardfaces::faceName('F', 6));
}

TEST(RobotMeldSearch, MakeAllPossibleRestartsAndUsesDistinctCards) {
    RobotMove mv;
    CardList hand = cards("L5 L6 L7 K7 C7");
    hand.push_back(hand[0]);  // the same record twice counts once
    mv.MakeAllPossible(hand, 3);
    mv.MakeAllPossible(hand, 3);
    ASSERT_EQ(mv._roboList.size(), 1u);
    EXPECT_EQ(mv._roboList[0].size(), 3u);
    EXPECT_EQ(mv.tmpList.size(), 5u);
    EXPECT_EQ(mv.roboDeadwood(), 14);
    mv.RemoveCardFromList(hand[3]);
    EXPECT_EQ(mv.roboDeadwood(), 7);
}

}  // namespace
