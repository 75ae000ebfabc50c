// Whole paths through the real scenes, played through taps: from the splash through quick play to a
// result and back to the lobby, and leaving a table through its exit confirmation.
#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "lobby/DashboardUI.h"
#include "widgets/Preloader.h"
#include "table/CardCell.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

namespace {

bool inLobby(LobbyGame& g) { return g.scene() == "Dashboard" && DashboardUI::Inst; }
bool atTable(LobbyGame& g) { return g.scene() == "Playing" && PlayUI::Inst; }

// The player's turn has begun with touch on (or the hand already ended).
bool myTurnOrResult() {
    return (PlayUI::Inst && PlayUI::Inst->userTurn && !PlayUI::Inst->cardTaken && engine::app().input().enabled()) ||
           WinUI::Inst;
}

// Runs to the player's turn; a hand that ends on its own first (an automatic win at the deal) is
// followed by another hand at the same table.
bool reachMyTurn(LobbyGame& g) {
    for (int hand = 0; hand < 5; ++hand) {
        if (!g.game().runUntil(myTurnOrResult, 60.0)) return false;
        if (!WinUI::Inst) return true;
        g.advance(3.0);
        g.tap("PlayBtn");
        if (!g.game().runUntil([] { return !WinUI::Inst && PlayUI::Inst; }, 3.0)) return false;
    }
    return false;
}

}  // namespace

TEST(LobbyPath, SplashQuickPlayResultAndBackToTheLobby) {
    LobbyGame g({{"rate", 1}}, /*realTable=*/true);
    g.load("Splash");
    ASSERT_TRUE(g.game().runUntil([&] { return inLobby(g); }, 3.0));
    EXPECT_FALSE(g.gs().fromSplash);
    const int64_t before = g.gs().myProfile.userChip;

    g.tap("Play_knock");
    ASSERT_TRUE(g.game().runUntil([&] { return atTable(g); }, 2.0));
    EXPECT_EQ(g.gs().boot_amount, 2000);
    EXPECT_EQ(g.gs()._gameMode, gameMode::Classic);
    EXPECT_GE(g.gs().myProfile.totalKnockPlay, 1);

    // Draw and throw until a knock is allowed, then knock (unless the hand ends on its own first).
    for (int turn = 0; turn < 10 && !WinUI::Inst; ++turn) {
        ASSERT_TRUE(g.game().runUntil(myTurnOrResult, 60.0));
        if (WinUI::Inst) break;
        engine::Node* knock = g.find("KnockBtn");
        ASSERT_NE(knock, nullptr);
        if (knock->getComponent<engine::Button>()->interactable) {
            g.tap(*knock);
            break;
        }
        g.tap("Deck");
        g.advance(1.1);
        ASSERT_TRUE(PlayUI::Inst->cardTaken);
        g.game().doubleTap(PlayUI::Inst->UserCards.back()->node());
        ASSERT_FALSE(PlayUI::Inst->userTurn);
    }
    ASSERT_TRUE(g.game().runUntil([] { return WinUI::Inst.get() != nullptr; }, 60.0));
    g.advance(3.0);  // the result screen settles and shows its buttons
    g.tap("ContinueBtn");
    ASSERT_TRUE(g.game().runUntil([&] { return inLobby(g); }, 3.0));

    EXPECT_NE(g.gs().myProfile.userChip, before);  // the hand was settled one way or the other
    EXPECT_EQ(DashboardUI::Inst->userChip->text, GS::FormatNumber(g.gs().myProfile.userChip));
    EXPECT_FALSE(g.gs().isLossgame);
}

TEST(LobbyPath, ExitFromTheTableReturnsToTheLobbyWithTheLossCleared) {
    LobbyGame g({{"rate", 1}}, /*realTable=*/true);
    g.load("Dashboard");
    g.tap("Play_knock");
    ASSERT_TRUE(g.game().runUntil([&] { return atTable(g); }, 2.0));
    ASSERT_TRUE(reachMyTurn(g));

    g.tap("BackBtn");
    g.advance(0.8);
    auto alerts = g.root().getComponentsInChildren<AlertUI>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Title->text, "Exit Table");
    g.tap(*alerts[0]->ButtonObjs[1]);  // stay
    g.advance(0.5);
    EXPECT_TRUE(atTable(g));
    EXPECT_FALSE(g.gs().isLossgame);

    g.tap("BackBtn");
    g.advance(0.8);
    alerts = g.root().getComponentsInChildren<AlertUI>();
    ASSERT_EQ(alerts.size(), 1u);
    g.tap(*alerts[0]->ButtonObjs[0]);  // leave
    EXPECT_TRUE(g.gs().isLossgame);
    ASSERT_TRUE(Preloader::Inst);
    EXPECT_TRUE(Preloader::Inst->node().activeInHierarchy());
    EXPECT_TRUE(atTable(g));
    ASSERT_TRUE(g.game().runUntil([&] { return inLobby(g); }, 1.0));
    g.game().frame();
    EXPECT_FALSE(g.gs().isLossgame);
    EXPECT_GE(g.gs().myProfile.totalKnockPlay, 1);
}
