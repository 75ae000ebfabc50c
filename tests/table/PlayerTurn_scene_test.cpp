// The player's turn played through taps, double taps and drags on the table.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "support/TableFixture.h"
#include "engine/KeyFocus.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "table/HitIndicate.h"
#include "table/RECTTransform.h"
#include "table/TableStatus.h"

namespace {

const std::vector<std::string> kRobot{"K1", "C3", "F6", "L8", "K11"};

std::string text(TableFixture& t, const std::string& path) {
    engine::Node* n = t.node(path);
    return n && n->getComponent<engine::Text>() ? n->getComponent<engine::Text>()->text : "<none>";
}

TEST(PlayerTurn, TakesTheOpenCardFromThePile) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, kRobot}, {"F2"}, /*first=*/1);
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_TRUE(t.table().OpenCard);
    const std::string open = TableFixture::shortOf(*t.table().OpenCard->_card);
    EXPECT_EQ(open, "K11");  // the robot's highest single card
    // The robot's seat keeps its last turn in view during the player's turn.
    EXPECT_EQ(text(t, "Table/LastMove2"), "Drew from the deck and discarded J\u2660");
    EXPECT_TRUE(t.node("Table/PileHint")->activeSelf());
    const size_t deck = TableFixture::gs().totalCards.size();

    t.game.tap(t.table().OpenCard->node());
    EXPECT_TRUE(t.table().cardTaken);
    t.settle();
    EXPECT_EQ(TableFixture::gs().totalCards.size(), deck);
    ASSERT_NE(t.mine("K11"), nullptr);
    EXPECT_TRUE(t.mine("K11")->isActiveAndEnabled());
    EXPECT_FALSE(t.mine("K11")->cardBtn->enabled());
    EXPECT_EQ(text(t, "Table/DeadwoodLabel/Deadwood"), std::to_string(2 + 5 + 9 + 12 + 13 + 11));
    // The card just taken may be thrown back at once.
    t.game.doubleTap(t.mine("K11")->node());
    EXPECT_EQ(TableFixture::shortOf(*t.table().OpenCard->_card), "K11");
}

// The status line is rebuilt only when the table's snapshot changes. The table refreshes it in its
// update, so after each frame it reads as the snapshot the table was in when that frame began:
// on every frame of the deal, a robot's turn, the player's draw and discard.
TEST(PlayerTurn, TheStatusLineFollowsTheTableOnEveryFrame) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, kRobot}, {"F2"}, /*first=*/1);
    std::set<std::string> seen;
    auto frame = [&](const char* when) {
        const std::string want = statusLine(t.table().situation());
        t.game.frame();
        const engine::Text* line = t.table().statusTxt.get();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->text, want) << when;
        seen.insert(line->text);
    };
    for (int i = 0; i < 600 && !(t.table().userTurn && engine::app().input().enabled()); ++i) frame("deal and robot turn");
    ASSERT_TRUE(t.table().userTurn);
    t.game.tap(t.table().deckInitCard->node());
    for (int i = 0; i < 60; ++i) frame("after the draw");
    t.game.doubleTap(t.mine("L13")->node());
    for (int i = 0; i < 60; ++i) frame("after the discard");
    EXPECT_GE(seen.size(), 5u);
}

struct MeldCase {
    std::vector<std::string> hand;
    std::vector<std::string> taps;  // the meld, tapped in this order
};

class SelectionGrows : public ::testing::TestWithParam<MeldCase> {};

TEST_P(SelectionGrows, IntoAMeldThatIsSpread) {
    const MeldCase& c = GetParam();
    TableFixture t(2);
    t.open({c.hand, {"K1", "C3", "F6", "L10", "K11"}}, {"K4"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    for (size_t i = 0; i < c.taps.size(); ++i) {
        t.game.tap(t.mine(c.taps[i])->node());
        EXPECT_EQ(t.table()._tmpGrpList.size(), i + 1);
        for (size_t k = 0; k <= i; ++k) EXPECT_TRUE(t.mine(c.taps[k])->isCardUp) << c.taps[k];
        EXPECT_EQ(t.node("Table/SpreadHint")->activeSelf(), i >= 2);
    }
    EXPECT_EQ(text(t, "Table/SpreadHint/Msg"), "Tap here to spread cards");
    t.game.tap(*t.node("Table/SpreadHint"));
    t.settle();
    EXPECT_EQ(t.handOf(0).size(), c.hand.size() - c.taps.size());
    ASSERT_EQ(t.table()._spreadLists.size(), 1u);
    EXPECT_EQ(t.seat(0)._tableGrps[0]->playerCardList().size(), c.taps.size());
    EXPECT_TRUE(t.table()._tmpGrpList.empty());
    EXPECT_EQ(t.seat(0).knockCounter, 4);
    EXPECT_EQ(text(t, "Table/GameOption/KnockTxt"), "4 Round(s) left");
    EXPECT_FALSE(t.node("Table/SpreadHint")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Melds, SelectionGrows,
                         ::testing::Values(MeldCase{{"L7", "L8", "L9", "K2", "C12"}, {"L7", "L8", "L9"}},
                                           MeldCase{{"L9", "K9", "C9", "F2", "C5"}, {"C9", "L9", "K9"}}));

TEST(PlayerTurn, LoweringTheMiddleOfARunLeavesNothingToSpread) {
    TableFixture t(2);
    t.open({{"L2", "L3", "L4", "L5", "C12"}, kRobot}, {"K4"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    for (const char* c : {"L2", "L3", "L4", "L5"}) t.game.tap(t.mine(c)->node());
    ASSERT_EQ(t.table()._tmpGrpList.size(), 4u);
    EXPECT_TRUE(t.node("Table/SpreadHint")->activeSelf());
    t.settle();  // the next tap on L3 is not a double tap
    t.game.tap(t.mine("L3")->node());
    EXPECT_FALSE(t.mine("L3")->isCardUp);
    EXPECT_EQ(t.table()._tmpGrpList.size(), 3u);  // L2 L4 L5: three cards, but no run
    EXPECT_FALSE(t.node("Table/SpreadHint")->activeSelf());
    t.table().OnGamesOptions("spread");  // what the spread hint calls
    t.settle();
    EXPECT_TRUE(t.table()._spreadLists.empty());
    EXPECT_EQ(t.handOf(0).size(), 5u);
}

// Dragging a selected card out of the middle of a run and letting it go away from the pile drops
// it from the selection: what is left is no run, so nothing can be spread.
TEST(PlayerTurn, DraggingTheMiddleOfARunAwayLeavesNothingToSpread) {
    TableFixture t(2);
    t.open({{"L2", "L3", "L4", "L5", "C12"}, kRobot}, {"K4"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    for (const char* c : {"L2", "L3", "L4", "L5"}) t.game.tap(t.mine(c)->node());
    ASSERT_EQ(t.table()._tmpGrpList.size(), 4u);
    ASSERT_TRUE(t.node("Table/SpreadHint")->activeSelf());
    t.settle();
    t.game.drag(t.mine("L3")->node(), {400, -100});
    t.game.advance(0.3);
    EXPECT_EQ(t.table()._tmpGrpList.size(), 3u);  // L2 L4 L5
    EXPECT_FALSE(t.node("Table/SpreadHint")->activeSelf());
    t.table().OnGamesOptions("spread");
    t.settle();
    EXPECT_TRUE(t.table()._spreadLists.empty());
    EXPECT_EQ(t.handOf(0).size(), 6u);
}

TEST(PlayerTurn, ACardThatFitsNothingRestartsTheSelection) {
    TableFixture t(2);
    t.open({{"L7", "L8", "K9", "K2", "C12"}, {"K1", "C3", "F6", "L10", "K11"}}, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.mine("L7")->node());
    t.game.tap(t.mine("L8")->node());
    ASSERT_EQ(t.table()._tmpGrpList.size(), 2u);
    t.game.tap(t.mine("K2")->node());
    ASSERT_EQ(t.table()._tmpGrpList.size(), 1u);
    EXPECT_TRUE(t.mine("K2")->isCardUp);
    EXPECT_FALSE(t.mine("L7")->isCardUp);
    EXPECT_FALSE(t.mine("L8")->isCardUp);
    // Tapping a raised card lowers it and empties the selection.
    t.game.advance(0.5);
    t.game.tap(t.mine("K2")->node());
    EXPECT_FALSE(t.mine("K2")->isCardUp);
    EXPECT_TRUE(t.table()._tmpGrpList.empty());
}

TEST(PlayerTurn, HitMarkersOnTwoSpreadsAndTheHit) {
    TableFixture t(2);
    t.open({{"L4", "L5", "L6", "L7", "K2"}, {"K7", "C7", "F7", "K12", "C13"}}, {"F2", "C10"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    for (const char* c : {"L4", "L5", "L6"}) t.game.tap(t.mine(c)->node());
    t.game.tap(*t.node("Table/SpreadHint"));
    t.settle();
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("F2")->node());
    // The robot lays its three sevens at seat 2, the seat of the only robot of two.
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_EQ(t.table()._spreadLists.size(), 2u);
    EXPECT_EQ(t.seat(2)._tableGrps[0]->playerCardList().size(), 3u);
    EXPECT_TRUE(t.seat(1)._tableGrps[0]->playerCardList().empty());
    ASSERT_EQ(t.table().spreadCards().size(), 2u);
    EXPECT_EQ(t.table().spreadCards()[0].size(), 3u);

    t.game.tap(t.mine("L7")->node());
    ASSERT_EQ(t.table()._tmpHitList.size(), 2u);
    HitIndicate* toRun = nullptr;
    for (auto& m : t.table()._tmpHitList) {
        ASSERT_TRUE(m);
        EXPECT_NE(m->node().getComponentInParent<RECTTransform>(), nullptr);
        if (TableFixture::shortOf(*m->_firstCard) == "L4") toRun = m.get();
    }
    ASSERT_NE(toRun, nullptr);
    t.game.tap(toRun->node());
    t.game.advance(0.8);
    EXPECT_TRUE(t.table()._tmpHitList.empty());
    EXPECT_EQ(t.mine("L7"), nullptr);
    const auto run = RobotMove::getList(t.table()._spreadLists[0]);
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(TableFixture::shortOf(*run.back()), "L7");
    EXPECT_EQ(t.seat(0)._tableGrps[0]->playerCardList().size(), 4u);
    // The table's kept list of spread cards, read before the hit, follows it.
    const std::vector<CardList>& spreads = t.table().spreadCards();
    ASSERT_EQ(spreads.size(), 2u);
    EXPECT_EQ(spreads[0], run);
    EXPECT_EQ(spreads[1], RobotMove::getList(t.table()._spreadLists[1]));
    EXPECT_EQ(spreads[1].size(), 3u);
}

TEST(PlayerTurn, DiscardByDropOnThePile) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, kRobot}, {"F3"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    // Before the draw a drop over the pile only selects.
    t.game.drag(t.mine("C9")->node(), t.dropArea().position().xy());
    t.game.advance(0.3);
    EXPECT_EQ(t.handOf(0).size(), 5u);
    EXPECT_FALSE(t.table().OpenCard);
    t.game.tap(t.deckButton());
    t.settle();
    t.game.drag(t.mine("F12")->node(), t.dropArea().position().xy());
    ASSERT_TRUE(t.table().OpenCard);
    EXPECT_EQ(TableFixture::shortOf(*t.table().OpenCard->_card), "F12");
    EXPECT_EQ(t.table().OpenCard->node().parent(), t.table().TempCardParent.get());
    EXPECT_EQ(t.handOf(0).size(), 5u);
    EXPECT_FALSE(t.table().userTurn);
}

TEST(PlayerTurn, ADragReleasedElsewhereSlidesBack) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, kRobot}, {"F3"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    CardCell* c = t.mine("K5");
    const engine::Vec3 slot = t.seat(0).getSiblingTargetPosition(c->node());
    t.game.drag(c->node(), {400, -100});
    t.game.advance(0.3);
    EXPECT_EQ(c->node().parent(), t.seat(0).tmpCardParent.get());
    EXPECT_NEAR(c->node().localPosition().x, slot.x, 0.5);
    EXPECT_NEAR(c->node().localPosition().y, slot.y, 0.5);
    EXPECT_TRUE(t.table().cardTaken);
    // It comes back as a plain card: a drag is not a tap, so nothing is selected or tinted.
    EXPECT_FALSE(c->isCardUp);
    EXPECT_TRUE(t.table()._tmpGrpList.empty());
    EXPECT_EQ(c->card_img->color, engine::Color::white());
    EXPECT_EQ(c->node().localScale().x, 1.f);
}

TEST(PlayerTurn, TouchLockOuts) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, kRobot}, {"F3", "K8"}, 0);
    // During the deal and reveal taps do nothing.
    t.game.advance(2.0);
    ASSERT_TRUE(t.table().isDistributing);
    ASSERT_FALSE(t.table().UserCards.empty());
    t.game.tap(t.table().UserCards.front()->node());
    EXPECT_TRUE(t.table()._tmpGrpList.empty());
    ASSERT_TRUE(t.waitForMyTurn());
    // A double tap before the draw raises and lowers; it throws nothing.
    t.game.doubleTap(t.mine("C9")->node());
    EXPECT_FALSE(t.table().OpenCard);
    EXPECT_EQ(t.handOf(0).size(), 5u);
    // The draw switches all touch off for a second; a second draw is refused.
    t.game.tap(t.deckButton());
    EXPECT_FALSE(t.game.engine().input().enabled());
    t.game.tap(t.deckButton());
    t.settle();
    EXPECT_TRUE(t.game.engine().input().enabled());
    t.game.tap(t.deckButton());
    t.settle();
    EXPECT_EQ(t.handOf(0).size(), 6u);
    t.game.doubleTap(t.mine("F3")->node());
    // Outside the turn a tap does not raise a card, but sort still works.
    t.settle(1.1);
    ASSERT_FALSE(t.table().userTurn);
    t.game.tap(t.mine("L13")->node());
    EXPECT_FALSE(t.mine("L13")->isCardUp);
    const SortType before = t.table()._sortType;
    t.game.tap(*t.node("Table/GameOption/SortBtn"));
    EXPECT_NE(t.table()._sortType, before);
}

TEST(PlayerTurn, SortAlternatesBySuitAndByValue) {
    TableFixture t(2);
    t.open({{"L9", "K2", "L3", "C2", "F13"}, kRobot}, {"F3"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    // The deal ends with a by-value sort: pairs of three or more only move to the front.
    EXPECT_EQ(t.handOf(0), (std::vector<std::string>{"K2", "C2", "L3", "L9", "F13"}));
    t.game.tap(*t.node("Table/GameOption/SortBtn"));
    t.game.advance(0.3);
    EXPECT_EQ(t.handOf(0), (std::vector<std::string>{"L3", "L9", "K2", "C2", "F13"}));
    t.game.tap(*t.node("Table/GameOption/SortBtn"));
    t.game.advance(0.3);
    EXPECT_EQ(t.handOf(0), (std::vector<std::string>{"K2", "C2", "L3", "L9", "F13"}));
}

TEST(PlayerTurn, KnockCounterOverSeveralTurns) {
    TableFixture t(2, gameMode::Classic);
    t.open({{"L5", "L6", "L7", "K12", "C13"}, {"K1", "C3", "F6", "L9", "K11"}},
           {"F2", "F8", "C4", "L12", "K8", "C1", "F10", "L2", "K4", "C6", "F12", "C11"}, 0);
    auto drawAndThrow = [&] {
        t.game.tap(t.deckButton());
        t.settle();
        // Throw the card just drawn: the last of the hand before the sort.
        CardCell* last = t.table().UserCards.back().get();
        t.game.doubleTap(last->node());
    };
    auto knockUsable = [&] { return t.table()._knockBtn->interactable; };

    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_FALSE(knockUsable());  // the counter starts at 1
    drawAndThrow();
    EXPECT_EQ(t.seat(0).knockCounter, 0);
    EXPECT_EQ(text(t, "Table/GameOption/KnockTxt"), "");

    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_TRUE(knockUsable());
    for (const char* c : {"L5", "L6", "L7"}) t.game.tap(t.mine(c)->node());
    t.game.tap(*t.node("Table/SpreadHint"));
    EXPECT_FALSE(knockUsable());
    EXPECT_EQ(t.seat(0).knockCounter, 3);
    drawAndThrow();
    EXPECT_EQ(text(t, "Table/GameOption/KnockTxt"), "2 Round(s) left");

    for (int expected : {1, 0}) {
        ASSERT_TRUE(t.waitForMyTurn());
        EXPECT_FALSE(knockUsable());
        drawAndThrow();
        EXPECT_EQ(t.seat(0).knockCounter, expected);
    }
    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_TRUE(knockUsable());
}

// Once unlocked, the knock is open for the whole turn, before and after the draw, until a spread
// is laid or the turn's card is thrown.
TEST(PlayerTurn, TheKnockStaysOpenAfterTheDrawUntilASpread) {
    for (const bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "a spread after the draw" : "a knock after the draw");
        TableFixture t(2, gameMode::Classic);
        t.open({{"L5", "L6", "L7", "K12", "C13"}, {"K1", "C3", "F6", "L9", "K11"}},
               {"F2", "F8", "C4", "L12", "K8", "C1"}, 0);
        auto knockUsable = [&] { return t.table()._knockBtn->interactable; };
        ASSERT_TRUE(t.waitForMyTurn());
        t.game.tap(t.deckButton());
        t.settle();
        t.game.doubleTap(t.table().UserCards.back()->node());  // the first discard unlocks it

        ASSERT_TRUE(t.waitForMyTurn());
        EXPECT_TRUE(knockUsable());
        t.game.tap(t.deckButton());
        t.settle();
        ASSERT_TRUE(t.table().cardTaken);
        EXPECT_TRUE(knockUsable());
        if (spread) {
            for (const char* c : {"L5", "L6", "L7"}) t.game.tap(t.mine(c)->node());
            t.game.tap(*t.node("Table/SpreadHint"));
            EXPECT_FALSE(knockUsable());
        } else {
            t.game.tap(t.table()._knockBtn->node());
            ASSERT_TRUE(t.waitForResult());
            EXPECT_EQ(t.table().ending(), PlayUI::Ending::Knock);
            EXPECT_TRUE(t.seat(0).isKnock);
        }
    }
}

TEST(PlayerTurn, PileNeverHoldsMoreThanThreeCards) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, {"K1", "C3", "F6", "L9", "K11"}},
           {"F3", "F8", "C4", "L12", "K8", "C1", "F10", "L6", "K4", "C6"}, 0);
    size_t most = 0;
    for (int turn = 0; turn < 5; ++turn) {
        ASSERT_TRUE(t.waitForMyTurn());
        t.game.tap(t.deckButton());
        t.settle();
        t.game.doubleTap(t.table().UserCards.back()->node());
        for (int f = 0; f < 200; ++f) {
            t.game.frame();
            size_t live = 0;
            for (auto& ch : t.table().TempCardParent->children()) live += ch->isDestroyed() ? 0 : 1;
            most = std::max(most, live);
        }
    }
    EXPECT_EQ(most, 3u);
    EXPECT_GT(t.table().discardsDestroyed(), 0);
}

}  // namespace

// The deadwood figure follows every change of the hand, and stays hidden until the faces are up.
TEST(PlayerTurn, DeadwoodFollowsEveryChangeOfTheHand) {
    TableFixture t(2);
    t.open({{"L4", "L5", "L6", "L7", "K2"}, {"K7", "C7", "F7", "K12", "C13"}}, {"F2", "C10"}, 0);
    engine::Node& label = *t.node("Table/DeadwoodLabel");
    auto figure = [&] { return t.table().userDeadwood->text; };
    t.game.advance(1.4);  // dealt, still face down
    EXPECT_EQ(label.localScale().x, 0.f);
    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_GT(label.localScale().x, 0.9f);
    EXPECT_EQ(figure(), "24");

    for (const char* c : {"L4", "L5", "L6"}) t.game.tap(t.mine(c)->node());
    t.game.tap(*t.node("Table/SpreadHint"));
    EXPECT_EQ(figure(), "9") << "after the spread";
    t.settle();
    t.game.tap(t.deckButton());
    EXPECT_EQ(figure(), "11") << "after the draw";
    t.settle();
    t.game.doubleTap(t.mine("F2")->node());
    EXPECT_EQ(figure(), "9") << "after the discard";
    t.game.tap(*t.node("Table/GameOption/SortBtn"));
    t.game.advance(0.2);
    EXPECT_EQ(figure(), "9") << "after a sort";

    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.mine("L7")->node());
    HitIndicate* onRun = nullptr;
    for (auto& m : t.table()._tmpHitList)
        if (m && TableFixture::shortOf(*m->_firstCard) == "L4") onRun = m.get();
    ASSERT_NE(onRun, nullptr);
    t.game.tap(onRun->node());
    EXPECT_EQ(figure(), "2") << "after the hit: only K2 is left";
    t.game.advance(0.8);
    EXPECT_EQ(figure(), "2");
}

// A selected card grows upward from its bottom edge, clear of what lies under the hand, and a
// second tap brings it back into line.
TEST(PlayerTurn, ASelectedCardRisesAndComesBackDown) {
    TableFixture t(2);
    t.open({{"L2", "K5", "C9", "F12", "L13"}, kRobot}, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.settle();
    const engine::Rect flat = t.mine("K5")->node().worldRect();
    t.game.tap(t.mine("K5")->node());
    t.settle(0.5);
    ASSERT_TRUE(t.mine("K5")->isCardUp);
    const engine::Rect up = t.mine("K5")->node().worldRect();
    EXPECT_NEAR(up.y, flat.y, 0.5f) << "the bottom edge stays put";
    EXPECT_NEAR(up.y + up.h, flat.y + flat.h * CardCell::kRaisedScale, 0.5f) << "the growth goes up";
    EXPECT_NEAR(t.mine("C9")->node().worldRect().y, flat.y, 0.5f) << "the neighbours stay in line";
    t.game.tap(t.mine("K5")->node());
    t.settle(0.5);
    EXPECT_FALSE(t.mine("K5")->isCardUp);
    const engine::Rect down = t.mine("K5")->node().worldRect();
    EXPECT_NEAR(down.y, flat.y, 0.5f);
    EXPECT_NEAR(down.h, flat.h, 0.5f);
}

// A full hand, in the usual size and with large cards: it stays clear of the status strip under
// it (with the focus ring around a card), the seat panel on its left and the deadwood figure on its right; with three cards raised for
// a spread, the spread prompt that shows above them leaves their corners in view.
TEST(PlayerTurn, TheFullHandStaysClearOfTheTablesFiguresAndTheSpreadPrompt) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large cards" : "usual cards");
        TableFixture t(2);
        PlayOptions o = TableFixture::gs().playOptions;
        o.largeCards = large;
        TableFixture::gs().setPlayOptions(o);
        t.open({{"L4", "L5", "L6", "C9", "F12"}, kRobot}, {"F2"}, 0);
        ASSERT_TRUE(t.waitForMyTurn());
        t.game.tap(t.deckButton());
        t.settle();
        ASSERT_EQ(t.seat(0).playerCardList().size(), 6u);
        const engine::Rect strip = t.node("Table/StatusLine")->worldRect();
        const engine::Rect deadwood = t.node("Table/DeadwoodLabel")->worldRect();
        const engine::Rect panel = t.node("Table/Seat0/Panel")->worldRect();
        for (CardCell* c : t.seat(0).playerCardList()) {
            const engine::Rect r = c->node().worldRect();
            const std::string card = TableFixture::shortOf(*c->_card);
            EXPECT_FALSE(r.overlaps(deadwood)) << card;
            EXPECT_FALSE(r.overlaps(panel)) << card;
            EXPECT_GE(r.y, strip.y + strip.h - 0.5f) << card;
            // The keyboard's focus ring on the card, its dark edge included, stays off the strip too.
            engine::KeyFocus& focus = t.game.engine().keyFocus();
            focus.focus(c->node());
            const std::optional<engine::Rect> ring = focus.ringRect();
            ASSERT_TRUE(ring) << card;
            EXPECT_GE(ring->y - engine::KeyFocus::kRingEdge, strip.y + strip.h - 0.5f) << card << " focus ring";
        }
        for (const char* c : {"L4", "L5", "L6"}) {
            t.game.tap(t.mine(c)->node());
            t.settle(0.3);
        }
        engine::Node* prompt = t.node("Table/SpreadHint");
        ASSERT_TRUE(prompt && prompt->activeInHierarchy());
        for (CardCell* c : t.seat(0).playerCardList())
            EXPECT_FALSE(c->node().worldRect().overlaps(prompt->worldRect()))
                << TableFixture::shortOf(*c->_card) << (c->isCardUp ? " raised" : "");
    }
}

// The status line as the table shows it through one round: the deal, the robot's turn, each step
// of the player's turn, and the hand's end.
TEST(PlayerTurn, StatusLineFollowsTheRound) {
    TableFixture t(2);
    auto status = [&] { return text(t, "Table/StatusLine/Text"); };
    t.open({{"L4", "L5", "L6", "C9", "F12"}, kRobot}, {"F2", "K8"}, /*first=*/1);
    t.game.frame();
    EXPECT_EQ(status(), "Dealing the cards");
    const std::string robot = t.seat(2).playerData.Name->text;
    ASSERT_FALSE(robot.empty());
    ASSERT_TRUE(t.game.runUntil([&] { return status().rfind(robot, 0) == 0; }, 10));
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.frame();
    EXPECT_EQ(status(), "Your turn: draw from the deck or take the open card \u00b7 Knock unlocks in 1 round");
    t.game.tap(t.deckButton());
    t.settle();
    EXPECT_EQ(status(), "Discard: drag a card to the pile or double-click it \u00b7 Knock unlocks in 1 round");
    for (const char* c : {"L4", "L5", "L6"}) t.game.tap(t.mine(c)->node());
    t.game.frame();
    // The line sends the player to the prompt that lays the spread, by the prompt's own words.
    EXPECT_EQ(status(), "Spread: click \u201cTap here to spread cards\u201d to lay the selected cards down");
    const std::string prompt = text(t, "Table/SpreadHint/Msg");
    EXPECT_FALSE(prompt.empty());
    EXPECT_NE(status().find(prompt), std::string::npos) << prompt;
    t.game.tap(*t.node("Table/SpreadHint"));
    t.settle();
    EXPECT_EQ(status(), "Discard: drag a card to the pile or double-click it \u00b7 Knock unlocks in 4 rounds");
    t.game.doubleTap(t.mine("F12")->node());
    t.game.frame();
    EXPECT_EQ(status(), "Knock unlocks in 3 rounds");
    ASSERT_TRUE(t.game.runUntil([&] { return status().rfind(robot, 0) == 0; }, 10));
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.frame();
    EXPECT_EQ(status(), "Your turn: draw from the deck or take the open card \u00b7 Knock unlocks in 3 rounds");
}
