#include <gtest/gtest.h>

#include "support/TableFixture.h"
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
