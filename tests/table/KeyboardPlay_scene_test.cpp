// A whole hand played with the keyboard alone: shortcuts, the focus ring and Enter.
#include <gtest/gtest.h>

#include <functional>

#include "engine/KeyFocus.h"
#include "engine/ui/Button.h"
#include "support/TableFixture.h"
#include "table/HitIndicate.h"
#include "table/RECTTransform.h"
#include "table/TableKeys.h"

namespace {

using Key = engine::Input::Key;

// The shortcut that selects a hand card: its place in the hand, 1 to 9 then 0.
char placeKey(TableFixture& t, const std::string& shortName) {
    const auto& hand = t.table().UserCards;
    for (size_t i = 0; i < hand.size(); ++i)
        if (hand[i].get() == t.mine(shortName)) return static_cast<char>(i == 9 ? '0' : '1' + i);
    ADD_FAILURE() << shortName << " is not in the hand";
    return '#';
}

engine::KeyFocus& focus(TableFixture& t) { return t.game.engine().keyFocus(); }

// Tabs until the ring shows on the control named `name` (or on `node`); false if it never does.
bool tabTo(TableFixture& t, const std::function<bool(const engine::Node&)>& is) {
    for (int i = 0; i < 30; ++i) {
        if (focus(t).ringVisible() && focus(t).focused() && is(*focus(t).focused())) return true;
        t.game.key(Key::Tab);
    }
    return false;
}
bool tabTo(TableFixture& t, const std::string& name) {
    return tabTo(t, [&](const engine::Node& n) { return n.name() == name; });
}
bool tabTo(TableFixture& t, const engine::Node& node) {
    return tabTo(t, [&](const engine::Node& n) { return &n == &node; });
}

TEST(KeyboardPlay, AWholeHandFromTheDealToTheLobby) {
    TableFixture t(2);
    t.open({{"L4", "L5", "L6", "L7", "K2"}, {"K7", "C7", "F7", "K12", "C13"}}, {"F2", "C10", "F5", "L11"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());

    // Turn 1: a run selected by places and spread, a draw, a discard.
    for (const char* c : {"L4", "L5", "L6"}) t.game.keyChar(placeKey(t, c));
    for (const char* c : {"L4", "L5", "L6"}) EXPECT_TRUE(t.mine(c)->isCardUp) << c;
    EXPECT_TRUE(focus(t).ringVisible());  // the ring follows the card a shortcut chose
    EXPECT_EQ(focus(t).focused(), &t.mine("L6")->node());
    t.game.keyChar('s');
    t.settle();
    ASSERT_EQ(t.seat(0)._tableGrps[0]->playerCardList().size(), 3u);
    t.game.keyChar('d');
    t.settle();
    ASSERT_TRUE(t.table().cardTaken);
    ASSERT_NE(t.mine("F2"), nullptr);
    EXPECT_EQ(focus(t).focused(), &t.mine("F2")->node());  // the ring waits on the drawn card
    ASSERT_TRUE(tabTo(t, "SortBtn"));
    t.game.keyChar('x');  // no card under the ring nor raised: nothing is thrown
    EXPECT_NE(t.mine("F2"), nullptr);
    t.game.keyChar(placeKey(t, "F2"));
    t.game.keyChar('x');
    EXPECT_EQ(t.mine("F2"), nullptr);

    // Turn 2: the robot laid its sevens; a draw, a hit on the player's own run chosen with H and
    // pressed with Enter, a discard.
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_EQ(t.table()._spreadLists.size(), 2u);
    t.game.keyChar('d');
    t.settle();
    t.game.keyChar(placeKey(t, "L7"));
    ASSERT_EQ(t.table()._tmpHitList.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        t.game.keyChar('h');
        auto* marker = focus(t).focused() ? focus(t).focused()->getComponent<HitIndicate>() : nullptr;
        ASSERT_NE(marker, nullptr);
        if (TableFixture::shortOf(*marker->_firstCard) == "L4") break;
    }
    t.game.key(Key::Enter);
    t.game.advance(0.8);
    EXPECT_EQ(t.mine("L7"), nullptr);
    ASSERT_EQ(RobotMove::getList(t.table()._spreadLists[0]).size(), 4u);
    t.game.keyChar(placeKey(t, "K2"));
    t.game.keyChar('x');
    EXPECT_EQ(t.mine("K2"), nullptr);

    // Later turns: a spread or a hit holds the knock back for some rounds; until then the drawn card
    // goes straight back (it is the last in the hand: the key of its place).
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(t.waitForMyTurn()) << "turn " << turn + 3;
        if (t.table()._knockBtn->interactable) break;
        t.game.keyChar('d');
        t.settle();
        t.game.keyChar(static_cast<char>('0' + t.table().UserCards.size()));
        t.game.keyChar('x');
    }
    ASSERT_TRUE(t.table()._knockBtn->interactable);
    t.game.keyChar('k');
    ASSERT_TRUE(t.waitForResult());
    EXPECT_EQ(t.table().ending(), PlayUI::Ending::Knock);

    // The result screen: the ring comes with the first key; Tab to "Lobby", Enter.
    t.settle(1.5);
    for (int i = 0; i < 4 && !(focus(t).focused() && focus(t).focused()->name() == "ContinueBtn"); ++i) t.game.key(Key::Tab);
    ASSERT_TRUE(focus(t).focused());
    ASSERT_EQ(focus(t).focused()->name(), "ContinueBtn");
    t.game.key(Key::Enter);
    EXPECT_TRUE(t.game.runUntil([&] { return t.game.engine().scenes().activeScene() == "Dashboard"; }, 10));
}

// Whether the ring shows on a card of the player's hand.
bool ringInHand(TableFixture& t) {
    if (!focus(t).ringVisible()) return false;
    for (const auto& r : t.table().UserCards)
        if (r.get() && &r->node() == focus(t).focused()) return true;
    return false;
}

// Runs the table for `seconds` in short steps; false when the ring leaves the hand on any of them.
bool ringStaysInHand(TableFixture& t, double seconds) {
    for (double s = 0; s < seconds; s += 0.05) {
        t.game.advance(0.05);
        if (!ringInHand(t)) return false;
    }
    return true;
}

// The deck and the pile lie just under the top bar's buttons (Back, Leaderboard): each way of
// drawing, and the discard, must leave the ring in the hand, where the next Enter acts on a card.
// One way a turn, from the deal on (the open card is there from the second turn).
TEST(KeyboardPlay, TheRingStaysInTheHandAfterADrawAndADiscard) {
    struct Way {
        const char* how;
        std::function<void(TableFixture&)> draw;
    };
    const Way ways[] = {
        {"D", [](TableFixture& t) { t.game.keyChar('d'); }},
        {"O", [](TableFixture& t) { t.game.keyChar('o'); }},
        {"Enter on the deck", [](TableFixture& t) {
             ASSERT_TRUE(tabTo(t, t.deckButton()));
             t.game.key(Key::Enter);
         }},
        {"Enter on the open card", [](TableFixture& t) {
             ASSERT_TRUE(tabTo(t, t.table().OpenCard->node()));
             t.game.key(Key::Enter);
         }},
    };
    TableFixture t(2);
    t.open({{"L4", "L5", "L6", "L7", "K2"}, {"K7", "C7", "F7", "K12", "C13"}}, {"F2", "C10", "F5", "L11"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.keyChar(placeKey(t, "K2"));  // the ring shows, on the hand
    for (const Way& w : ways) {
        SCOPED_TRACE(w.how);
        ASSERT_TRUE(t.waitForMyTurn());
        EXPECT_TRUE(ringInHand(t));
        w.draw(t);
        ASSERT_TRUE(t.table().cardTaken);
        EXPECT_TRUE(ringStaysInHand(t, 1.5));
        // Landed, the drawn card has the ring: Enter raises it, X throws it.
        CardCell* drawn = t.table().UserCards.back().get();
        EXPECT_EQ(focus(t).focused(), &drawn->node());
        t.game.key(Key::Enter);
        EXPECT_TRUE(drawn->isCardUp);
        t.game.keyChar('x');
        EXPECT_EQ(t.table().OpenCard.get(), drawn);
        EXPECT_FALSE(t.table().cardTaken);
        // On through the robot's turn.
        EXPECT_TRUE(ringStaysInHand(t, 1.5));
    }
}

TEST(KeyboardPlay, ShortcutsDoNothingUnderAPopUp) {
    TableFixture t(2);
    t.open({{"L4", "L5", "L6", "L7", "K2"}, {"K7", "C7", "F7", "K12", "C13"}}, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    // The rules page over the table.
    TableFixture::gs().helpPrefeb(t.table().node());
    t.game.frame();
    t.game.keyChar('d');
    t.game.keyChar(placeKey(t, "L4"));
    EXPECT_FALSE(t.table().cardTaken);
    EXPECT_FALSE(t.mine("L4")->isCardUp);
}

TEST(KeyboardPlay, TheBackButtonAsksAndTheKeysLeaveTheTable) {
    TableFixture t(2);
    t.open({{"L4", "L5", "L6", "L7", "K2"}, {"K7", "C7", "F7", "K12", "C13"}}, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_TRUE(tabTo(t, "BackBtn"));
    t.game.key(Key::Enter);
    t.settle(0.8);
    ASSERT_NE(t.game.sceneRoot().findDeep("AlertUI"), nullptr);
    // The question takes the focus; "No" keeps the table, "Exit" leaves it.
    ASSERT_TRUE(tabTo(t, "Slot1"));
    t.game.key(Key::Enter);
    t.settle(0.8);
    EXPECT_EQ(t.game.sceneRoot().findDeep("AlertUI"), nullptr);
    EXPECT_EQ(t.game.engine().scenes().activeScene(), "Playing");
    ASSERT_TRUE(tabTo(t, "BackBtn"));
    t.game.key(Key::Space);
    t.settle(0.8);
    ASSERT_TRUE(tabTo(t, "Slot0"));
    t.game.key(Key::Space);
    EXPECT_TRUE(t.game.runUntil([&] { return t.game.engine().scenes().activeScene() == "Dashboard"; }, 10));
}

}  // namespace
