#include <gtest/gtest.h>

#include "support/TableFixture.h"
#include "cards/TableRules.h"
#include "table/RECTTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {

// Hands with no meld and no automatic win (deadwood 14..48, not 49/50).
const std::vector<std::string> kMine{"L2", "K5", "C9", "F12", "L13"};
const std::vector<std::string> kRobotA{"K1", "C3", "F6", "L8", "K11"};
const std::vector<std::string> kRobotB{"C4", "F7", "L10", "K12", "C13"};

TEST(TableFlow, DealThenDrawAndDiscardByDoubleTap) {
    TableFixture t(2);
    t.open({kMine, kRobotA}, {"F2", "K7"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_EQ(t.handOf(0).size(), 5u);
    EXPECT_EQ(t.seat(2).playerCardList().size(), 5u);
    EXPECT_EQ(t.seat(1).playerCardList().size(), 0u);
    EXPECT_EQ(TableFixture::gs().totalCards.size(), 42u);
    EXPECT_FLOAT_EQ(t.seat(1)._playerBG->alpha, 0.0f);
    EXPECT_EQ(TableFixture::gs().turnNumber, 1);  // already names the robot

    t.game.tap(t.deckButton());
    EXPECT_TRUE(t.table().cardTaken);
    t.settle();
    ASSERT_EQ(t.handOf(0).size(), 6u);
    ASSERT_NE(t.mine("F2"), nullptr);

    t.game.doubleTap(t.mine("L13")->node());
    EXPECT_FALSE(t.table().userTurn);
    ASSERT_TRUE(t.table().OpenCard);
    EXPECT_EQ(TableFixture::shortOf(*t.table().OpenCard->_card), "L13");
    EXPECT_EQ(t.handOf(0).size(), 5u);
    EXPECT_EQ(t.seat(0).knockCounter, 0);

    // The robot plays its turn and hands the turn back.
    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_EQ(t.seat(2).playerCardList().size(), 5u);
}

// A robot's turn that cannot go on (here: the card it chose to discard has no view in its hand)
// passes the turn instead of stopping the table.
TEST(TableFlow, ARobotTurnThatCannotFinishPassesTheTurn) {
    TableFixture t(2);
    t.open({kMine, kRobotA}, {"F2", "K7"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("L13")->node());
    ASSERT_FALSE(t.table().userTurn);
    // The robot's record of its K11 no longer matches any of its card views.
    CardList& records = TableFixture::gs().roboDetails[0].player_cards;
    for (CardRef& c : records)
        if (TableFixture::shortOf(*c) == "K11") {
            c = std::make_shared<CARD>(*c);
            c->card_name = "no view";
        }
    ASSERT_TRUE(t.waitForMyTurn(30));
    EXPECT_EQ(t.seat(2).playerCardList().size(), 6u);  // it drew and could not discard
    EXPECT_EQ(TableFixture::shortOf(*t.table().OpenCard->_card), "L13");
}

// A robot's hand is dealt into the slots its turns use: re-laying it moves no card.
TEST(TableFlow, RobotHandsAreDealtWhereTheirTurnsLayThem) {
    TableFixture t(3);
    t.open({kMine, kRobotA, kRobotB}, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        std::vector<CardCell*> cards = t.seat(s).playerCardList();
        ASSERT_EQ(cards.size(), 5u);
        std::vector<float> dealt;
        for (CardCell* c : cards) dealt.push_back(c->node().localPosition().x);
        t.seat(s).ResetUserCards();
        t.game.advance(0.3);
        for (size_t i = 0; i < cards.size(); ++i) EXPECT_FLOAT_EQ(cards[i]->node().localPosition().x, dealt[i]) << i;
    }
}

// A robot lays only whole melds as its hand shows them: when a card of the meld it found has no
// view (the two disagree), nothing of that meld is laid.
TEST(TableFlow, ARobotLaysNoSpreadThatIsNotAMeld) {
    TableFixture t(2);
    t.open({kMine, {"C4", "C5", "C6", "K9", "F11"}}, {"F2", "K7"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("L13")->node());
    ASSERT_FALSE(t.table().userTurn);
    for (CardCell* c : t.seat(2).playerCardList())
        if (TableFixture::shortOf(*c->_card) == "C5") {
            c->_card = std::make_shared<CARD>(*c->_card);
            c->_card->card_name = "no record";
        }
    // Every spread on the table is a meld at every frame of the robot's turn.
    bool nonMeld = false;
    t.game.runUntil([&] {
        for (const auto& spread : t.table()._spreadLists)
            nonMeld = nonMeld || !rules::isSpreadableMeld(RobotMove::getList(spread));
        return t.table().userTurn;
    }, 30);
    EXPECT_FALSE(nonMeld);
    ASSERT_TRUE(t.waitForMyTurn(30));
    EXPECT_TRUE(t.table()._spreadLists.empty());
}

// The get-ready disc shows the whole seconds left before the deal, never an empty face.
TEST(TableFlow, GetReadyDiscCountsTheSecondsToTheDeal) {
    TableFixture t(2);
    TableFixture::gs().LoadPlayScene();
    std::vector<std::string> shown;
    for (int f = 0; f < 240; ++f) {
        t.game.frame();
        PlayUI* ui = PlayUI::Inst.get();
        if (!ui || !ui->countdownObj || !ui->countdownObj->activeInHierarchy() || ui->countdownObj->localScale().x == 0) continue;
        const std::string face = ui->countdownTxt->text;
        if (shown.empty() || shown.back() != face) shown.push_back(face);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1"}));
}

}  // namespace
