// The four ways a hand ends, the result screen's ranking, payouts, badges and statistics.
#include <gtest/gtest.h>

#include <map>

#include "support/TableFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "table/TableArt.h"
#include "table/TurnLabel.h"
#include "table/WinPlayer.h"

namespace {

constexpr int64_t B = 1000;
constexpr int64_t kStart = 100000;

WinPlayer& row(int i) { return *WinUI::Inst->_players[static_cast<size_t>(i)].get(); }
bool shown(const engine::Ref<engine::Node>& n) { return n && n->activeSelf(); }
std::string coins(int i) { return row(i).userCoins->text; }
int64_t robotChips(int k = 0) { return TableFixture::gs().roboDetails[static_cast<size_t>(k)]._detail->chip; }
bool playerWonTitle() { return WinUI::Inst->winLbl->sprite.name == TableArt::kWinTitleWon; }

// Keeps only the dealt cards and the next `draws` cards in the deck.
void shortenDeck(TableFixture& t, size_t dealt, size_t draws) {
    CardList& deck = TableFixture::gs().totalCards;
    deck.erase(deck.begin(), deck.end() - static_cast<long>(dealt + draws));
}

TEST(HandEnd, AutomaticWinGoesToTheHighestDeadwood) {
    TableFixture t(2, gameMode::Classic, B, kStart);
    t.open({{"L1", "K1", "C2", "F3", "L3"}, {"F13", "C12", "F10", "L4", "C1"}}, {}, 0);
    const int64_t robotBefore = robotChips();  // the boot is already paid
    ASSERT_TRUE(t.waitForResult());
    EXPECT_TRUE(t.table().isAutoWin);
    EXPECT_EQ(t.table().ending(), PlayUI::Ending::AutoWin);
    EXPECT_FALSE(t.seat(0).isWin);
    EXPECT_TRUE(t.seat(2).isWin);
    EXPECT_TRUE(t.seat(2).isKnock);
    EXPECT_EQ(row(0).userName->text, t.seat(2).playerData.Name->text);
    EXPECT_TRUE(shown(row(0).knockObj));
    EXPECT_EQ(coins(0), "2,000");
    EXPECT_EQ(row(0).userDeadwood->text, "= 40");
    EXPECT_EQ(row(1).userName->text, "You");
    EXPECT_EQ(coins(1), "-1,000");
    EXPECT_FALSE(row(2).node().activeSelf());  // two players: the third row is hidden
    EXPECT_EQ(TableFixture::gs().myProfile.userChip, kStart - B);
    EXPECT_EQ(robotChips(), robotBefore + 2 * B);
    EXPECT_EQ(TableFixture::gs().myProfile.totalKnockWin, 0);
    EXPECT_FALSE(playerWonTitle());
}

TEST(HandEnd, EmptyDeckTieGoesToThePlayer) {
    TableFixture t(2, gameMode::Classic, B, kStart);
    t.open({{"L2", "K5", "C9", "F12", "L3"}, {"K1", "C3", "F6", "L10", "K11"}}, {"F13"}, 0);
    shortenDeck(t, 10, 1);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("F13")->node());
    ASSERT_TRUE(t.waitForResult());
    EXPECT_EQ(t.table().ending(), PlayUI::Ending::DeckEmpty);
    EXPECT_TRUE(t.table().isDeckEmptyWin);
    EXPECT_TRUE(t.seat(0).isWin);
    EXPECT_TRUE(t.seat(0).isKnock);
    EXPECT_FALSE(shown(row(0).knockObj));  // no knock badge for an empty deck
    EXPECT_EQ(coins(0), "2,000");
    EXPECT_EQ(coins(1), "-1,000");
    EXPECT_EQ(TableFixture::gs().myProfile.userChip, kStart - B + 2 * B);
    EXPECT_EQ(TableFixture::gs().myProfile.totalKnockWin, 1);
    EXPECT_TRUE(playerWonTitle());
    bool toasted = false;
    for (auto& toast : t.game.platform().toasts) toasted |= toast.text == "Deck Empty !! Low count user won game.";
    EXPECT_TRUE(toasted);
    EXPECT_TRUE(t.game.engine().input().enabled());  // the result screen switches touch back on
}

// The automatic-win and empty-deck labels tell each seat its own result, from that seat.
TEST(HandEnd, EndingLabelsShowEachSeatsOwnResult) {
    struct Case {
        bool deckEmpty;
        const char* mine;
        const char* robots;
    };
    for (Case c : {Case{false, TableArt::kLabelLost, TableArt::kLabelWin}, Case{true, TableArt::kLabelWin, TableArt::kLabelLost}}) {
        TableFixture t(2, gameMode::Classic, B, kStart);
        if (c.deckEmpty) {
            t.open({{"L2", "K5", "C9", "F12", "L3"}, {"K1", "C3", "F6", "L10", "K11"}}, {"F13"}, 0);
            shortenDeck(t, 10, 1);
            ASSERT_TRUE(t.waitForMyTurn());
            t.game.tap(t.deckButton());
            t.settle();
            t.game.doubleTap(t.mine("F13")->node());
        } else {
            t.open({{"L1", "K1", "C2", "F3", "L3"}, {"F13", "C12", "F10", "L4", "C1"}}, {}, 0);
        }
        ASSERT_TRUE(t.game.runUntil([&] { return t.table().ending() != PlayUI::Ending::None; }, 30));
        auto labels = t.table().TempCoinParent->getComponentsInChildren<TurnLabel>();
        ASSERT_EQ(labels.size(), 2u) << "one label per seat in play";
        // Each label starts at its seat's chip point and is still nearest to it.
        std::map<std::string, std::string> bySeat;
        auto away = [&](TurnLabel* l, int s) { return engine::distance(l->node().position(), t.seat(s).coinRef->position()); };
        for (TurnLabel* l : labels) bySeat[away(l, 0) < away(l, 2) ? "mine" : "robot"] = l->_lbl->sprite.name;
        EXPECT_EQ(bySeat["mine"], c.mine) << (c.deckEmpty ? "empty deck" : "automatic win");
        EXPECT_EQ(bySeat["robot"], c.robots) << (c.deckEmpty ? "empty deck" : "automatic win");
    }
}

TEST(HandEnd, PlayerKnockAtAClassicTable) {
    TableFixture t(2, gameMode::Classic, B, kStart);
    t.open({{"L1", "K2", "C3", "F4", "L5"}, {"K9", "C10", "F11", "L12", "K13"}}, {"F1", "C5"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    EXPECT_FALSE(t.table()._knockBtn->interactable);
    t.game.tap(t.deckButton());
    t.settle();
    t.game.doubleTap(t.mine("L5")->node());
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_TRUE(t.table()._knockBtn->interactable);
    t.game.tap(t.table()._knockBtn->node());
    EXPECT_FALSE(t.game.engine().input().enabled());
    ASSERT_TRUE(t.waitForResult());
    EXPECT_EQ(t.table().ending(), PlayUI::Ending::Knock);
    EXPECT_TRUE(t.seat(0).isKnock);
    EXPECT_TRUE(t.seat(0).isWin);
    EXPECT_TRUE(shown(row(0).knockObj));
    EXPECT_EQ(row(0).userDeadwood->text, "= 11");
    EXPECT_EQ(coins(0), "2,000");
    EXPECT_EQ(TableFixture::gs().myProfile.userChip, kStart + B);
    EXPECT_EQ(TableFixture::gs().myProfile.totalKnockWin, 1);
    EXPECT_TRUE(playerWonTitle());
}

TEST(HandEnd, RobotKnockThatLosesPaysThePenaltyDownToZero) {
    TableFixture t(2, gameMode::NoKnock, B, kStart);
    t.open({{"L2", "K2", "C3", "F3", "K4"}, {"L1", "K1", "C1", "F6", "L8"}}, {"K13", "C9"}, 1);
    shortenDeck(t, 10, 2);
    TableFixture::gs().roboDetails[0]._detail->chip = 500;  // less than the penalty
    ASSERT_TRUE(t.waitForResult());
    EXPECT_EQ(t.table().ending(), PlayUI::Ending::Knock);
    EXPECT_TRUE(t.seat(2).isKnock);
    EXPECT_EQ(t.seat(2).playerDeadwood(), 14);
    EXPECT_EQ(t.seat(0).playerDeadwood(), 14);
    // A tie goes to the lower seat: the knocker is not favoured.
    EXPECT_TRUE(t.seat(0).isWin);
    EXPECT_EQ(coins(0), "3,000");
    EXPECT_FALSE(shown(row(0).knockObj));
    EXPECT_EQ(coins(1), "-2,000");
    EXPECT_EQ(row(1).penalty->text, "Penalty: -1000");
    EXPECT_TRUE(shown(row(1).knockObj));
    EXPECT_EQ(robotChips(), 0);
    EXPECT_EQ(TableFixture::gs().myProfile.userChip, kStart - B + 3 * B);
    EXPECT_EQ(TableFixture::gs().myProfile.totalNoKnockWin, 1);
}

class Tonk : public ::testing::TestWithParam<bool> {};

TEST_P(Tonk, SpreadingTheWholeHandWithTheHammerFollowingTheSoundSwitch) {
    const bool sound = GetParam();
    TableFixture t(2, gameMode::Classic, B, kStart);
    TableFixture::gs().isSoundOn = sound;
    t.open({{"L5", "L6", "L7", "L8", "L9"}, {"K1", "C3", "F6", "L10", "K11"}}, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    for (const char* c : {"L5", "L6", "L7", "L8", "L9"}) t.game.tap(t.mine(c)->node());
    t.game.tap(*t.node("Table/SpreadHint"));
    EXPECT_TRUE(t.table().handOver());
    // The hand is over: the deck no longer answers.
    t.game.tap(t.deckButton());
    EXPECT_FALSE(t.table().cardTaken);
    ASSERT_TRUE(t.waitForResult());
    EXPECT_EQ(t.table().ending(), PlayUI::Ending::Tonk);
    EXPECT_TRUE(t.seat(0).isTonk);
    EXPECT_TRUE(shown(row(0).tonkObj));
    EXPECT_FALSE(row(0).userDeadwood->node().activeSelf());
    EXPECT_EQ(coins(0), "2,000");
    EXPECT_EQ(coins(1), "-1,000");
    bool hammer = false;
    for (auto& p : t.game.audio().played) hammer |= p.clip == "sfx_hammer";
    EXPECT_EQ(hammer, sound);
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, Tonk, ::testing::Bool());

struct AgainCase {
    int64_t chipsAfter;  // the player's balance when the button is pressed
    bool newTable;
};

class PlayAgain : public ::testing::TestWithParam<AgainCase> {};

TEST_P(PlayAgain, NeedsMoreChipsThanTheBoot) {
    TableFixture t(2, gameMode::Classic, B, kStart);
    t.open({{"L1", "K1", "C2", "F3", "L3"}, {"F13", "C12", "F10", "L4", "C1"}}, {}, 0);
    ASSERT_TRUE(t.waitForResult());
    t.game.advance(0.6);
    TableFixture::gs().myProfile.userChip = GetParam().chipsAfter;
    engine::Ref<PlayUI> old = PlayUI::Inst;
    t.game.tap(*t.node("Table/WinUI/Panel/PlayBtn"));
    t.game.advance(1.0);
    bool toasted = false;
    for (auto& toast : t.game.platform().toasts) toasted |= toast.text == "You do not have enough chips to play!";
    EXPECT_EQ(toasted, !GetParam().newTable);
    EXPECT_EQ(t.game.engine().scenes().activeScene(), GetParam().newTable ? "Playing" : "Dashboard");
    if (GetParam().newTable) {
        EXPECT_FALSE(old);
        ASSERT_TRUE(PlayUI::Inst);
        EXPECT_EQ(TableFixture::gs().myProfile.totalKnockPlay, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Balance, PlayAgain, ::testing::Values(AgainCase{B, false}, AgainCase{B + 1, true}));

}  // namespace
