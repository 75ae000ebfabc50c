// The hint at the table: off until the setting is on; then the control and the H key show the
// strong robot's choice for the player's turn, marked on the table with its reason.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "support/TableFixture.h"

namespace {

int marks(engine::Node& n) {
    int count = n.find("HintGlow") ? 1 : 0;
    for (const auto& c : n.children()) count += marks(*c);
    return count;
}

std::string line(TableFixture& t) {
    engine::Node* l = t.node("Table/HintLine");
    return l && l->activeSelf() ? l->find("Text")->getComponent<engine::Text>()->text : "";
}

void pressH(TableFixture& t) {
    engine::app().input().keyChar('h');
    t.game.frame();
    t.game.frame();
}

const std::vector<std::string> kMine{"L5", "L6", "K9", "C2", "F12"};
const std::vector<std::string> kRobot{"K1", "C3", "F6", "L10", "K11"};

TEST(Hint, OffByDefaultNeitherTheControlNorTheKeyShowsOne) {
    TableFixture t(2);
    EXPECT_FALSE(TableFixture::gs().hintsOn);
    t.open({kMine, kRobot}, {"L7"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_FALSE(t.node("Table/HintBtn")->activeSelf());
    pressH(t);
    EXPECT_EQ(line(t), "");
    EXPECT_EQ(t.table().lastHint.kind, strong_robot::Hint::Kind::None);
}

// The hint's line over the hand, in the usual size and with large cards: the cards' corners stay in view.
TEST(Hint, TheLineLeavesTheHandInView) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large cards" : "usual cards");
        TableFixture t(2);
        TableFixture::gs().hintsOn = true;
        PlayOptions o = TableFixture::gs().playOptions;
        o.largeCards = large;
        TableFixture::gs().setPlayOptions(o);
        t.open({kMine, kRobot}, {"L7"}, 0);
        ASSERT_TRUE(t.waitForMyTurn());
        pressH(t);
        ASSERT_EQ(line(t), "Draw from the deck");
        const engine::Rect hint = t.node("Table/HintLine")->worldRect();
        for (CardCell* c : t.seat(0).playerCardList())
            EXPECT_FALSE(c->node().worldRect().overlaps(hint)) << TableFixture::shortOf(*c->_card);
    }
}

TEST(Hint, TheKeyMarksTheDeckThenTheSpreadThenTheDiscard) {
    TableFixture t(2);
    TableFixture::gs().hintsOn = true;
    t.open({kMine, kRobot}, {"L7"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_TRUE(t.node("Table/HintBtn")->activeSelf());
    using Kind = strong_robot::Hint::Kind;

    // No open card yet: the deck.
    pressH(t);
    EXPECT_EQ(t.table().lastHint.kind, Kind::DrawDeck);
    EXPECT_EQ(marks(t.deckButton()), 1);
    EXPECT_EQ(line(t), "Draw from the deck");

    // The draw takes the hint away; L7 makes a run to spread.
    t.game.tap(t.deckButton());
    t.settle();
    EXPECT_EQ(line(t), "");
    EXPECT_EQ(marks(t.deckButton()), 0);
    t.game.tap(*t.node("Table/HintBtn"));
    t.game.frame();
    ASSERT_EQ(t.table().lastHint.kind, Kind::Spread);
    for (const char* c : {"L5", "L6", "L7"}) EXPECT_EQ(marks(t.mine(c)->node()), 1) << c;
    EXPECT_EQ(marks(t.mine("F12")->node()), 0);
    EXPECT_NE(line(t).find("Spread"), std::string::npos) << line(t);

    // Spread as hinted; the next hint is the discard of the highest card that helps least.
    for (const char* c : {"L5", "L6", "L7"}) t.game.tap(t.mine(c)->node());
    t.game.tap(*t.node("Table/SpreadHint"));
    t.settle();
    pressH(t);
    ASSERT_EQ(t.table().lastHint.kind, Kind::Discard);
    ASSERT_EQ(t.table().lastHint.cards.size(), 1u);
    EXPECT_EQ(TableFixture::shortOf(*t.table().lastHint.cards.front()), "F12");
    EXPECT_EQ(marks(t.mine("F12")->node()), 1);
    EXPECT_NE(line(t).find("Discard"), std::string::npos) << line(t);
}

TEST(Hint, OutsideThePlayersTurnItOnlySaysWhenHintsCome) {
    TableFixture t(2);
    TableFixture::gs().hintsOn = true;
    t.open({kMine, kRobot}, {"L7"}, 1);  // the robot plays first
    t.game.advance(0.5);
    t.table().ShowHint();
    EXPECT_EQ(line(t), "Hints come on your turn");
    EXPECT_EQ(t.table().lastHint.kind, strong_robot::Hint::Kind::None);
}

}  // namespace
