#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "progression/LevelManager.h"
#include "progression/LevelUpPopup.h"
#include "progression/QuestManager.h"
#include "support/TableFixture.h"

namespace {

// Low deadwood for the player, no meld and no automatic win on either side: a knock wins.
const std::vector<std::string> kMine{"L1", "K2", "C3", "F4", "L6"};
const std::vector<std::string> kRobot{"K1", "C5", "F8", "L9", "K11"};

bool resultSettled() { return WinUI::Inst.get() != nullptr; }

// Plays the player's seat: knocks as soon as the table allows it, else draws from the deck and
// throws the highest card; the hand may also end on the robot's side.
void playOneHand(TableFixture& t) {
    for (int turn = 0; turn < 40 && !resultSettled(); ++turn) {
        if (!t.waitForMyTurn(120)) break;
        engine::Button* knock = t.table()._knockBtn.get();
        if (knock && knock->interactable) {
            t.game.tap(knock->node());
            break;
        }
        t.game.tap(t.deckButton());
        t.settle();
        if (resultSettled() || !t.table().cardTaken) continue;
        std::string highest;
        for (const auto& c : t.handOf(0))
            if (highest.empty() || std::stoi(c.substr(1)) > std::stoi(highest.substr(1))) highest = c;
        ASSERT_NE(t.mine(highest), nullptr);
        t.game.doubleTap(t.mine(highest)->node());
    }
    ASSERT_TRUE(t.waitForResult());
    t.game.advance(3.0);  // rows filled and chips settled
}

void playAgain(TableFixture& t) {
    engine::Node* again = t.game.sceneRoot().findDeep("PlayBtn");
    ASSERT_NE(again, nullptr);
    t.game.tap(*again);
    ASSERT_TRUE(t.game.runUntil([] { return !WinUI::Inst && PlayUI::Inst; }, 5));
}

TEST(TableProgress, FiveClassicHandsWithBoot1000) {
    TableFixture t(2, gameMode::Classic, 1000, 100000);
    GS& gs = TableFixture::gs();
    int64_t wonChips = 0;
    int wins = 0;
    for (int hand = 0; hand < 5; ++hand) {
        SCOPED_TRACE(hand);
        if (hand == 0) {
            t.open({kMine, kRobot}, {"F2", "K7"}, 0);
        } else {
            playAgain(t);
            t.game.advance(1.0);  // the boot is collected as the table opens
        }
        int64_t afterBoot = gs.myProfile.userChip;
        int winsBefore = gs.myProfile.totalKnockWin;
        playOneHand(t);
        if (gs.myProfile.totalKnockWin > winsBefore) {
            ++wins;
            wonChips += gs.myProfile.userChip - afterBoot;
        }
    }
    EXPECT_GE(wins, 1);  // the rigged first hand is the player's

    const auto& daily = gs.DailyQuests;
    const auto& miles = gs.mileStoneQuests;
    EXPECT_EQ(daily[0].AchievedValue, 5);   // Play Classic games: 5 / 20
    EXPECT_EQ(miles[0].AchievedValue, 5);   // 5 / 100
    EXPECT_EQ(daily[4].AchievedValue, 5000);  // Bet Chips: 5000 / 50000
    EXPECT_EQ(miles[4].AchievedValue, 5000);  // 5000 / 100000
    EXPECT_EQ(daily[1].AchievedValue, 0);   // the No Knock quests see nothing
    EXPECT_EQ(miles[1].AchievedValue, 0);
    EXPECT_EQ(daily[2].AchievedValue, wins);
    EXPECT_EQ(miles[2].AchievedValue, wins);
    EXPECT_EQ(daily[5].AchievedValue, wonChips);
    EXPECT_EQ(miles[5].AchievedValue, wonChips);
    EXPECT_EQ(daily[3].AchievedValue, 0);

    EXPECT_EQ(gs.currentLevel, 1);
    EXPECT_EQ(gs.CurrentLevelChips, 5000);
}

TEST(TableProgress, LevelUpShownOnceAtTheNextBootCollection) {
    TableFixture t(2, gameMode::Classic, 1000, 100000);
    GS& gs = TableFixture::gs();
    gs.CurrentLevelChips = 29500;
    ASSERT_TRUE(LevelManager::Inst);
    LevelManager::Inst->syncWithState();

    t.open({kMine, kRobot}, {"F2", "K7"}, 0);
    // This hand's boot completes level 1; the announcement waits for the next hand.
    EXPECT_EQ(gs.currentLevel, 2);
    EXPECT_EQ(gs.CurrentLevelChips, 0);
    EXPECT_TRUE(LevelManager::Inst->isLevelUp);
    EXPECT_FALSE(LevelUpPopup::Inst);
    playOneHand(t);
    EXPECT_FALSE(LevelUpPopup::Inst);

    playAgain(t);
    ASSERT_TRUE(t.game.runUntil([] { return LevelUpPopup::Inst.get() != nullptr; }, 3));
    EXPECT_FALSE(LevelManager::Inst->isLevelUp);
    EXPECT_TRUE(LevelUpPopup::Inst->node().isChildOf(PlayUI::Inst->node()));
    EXPECT_EQ(LevelUpPopup::Inst->completed.Level, 1);
    // Collected after the star and the message: the table's chip shower credits the level's
    // bonus at once and closes the pop-up when its last coin lands.
    auto popup = LevelUpPopup::Inst;
    int64_t before = gs.myProfile.userChip;
    for (int frames = 0; popup && !popup->collected() && frames < 600; ++frames) {
        before = gs.myProfile.userChip;
        t.game.frame();
    }
    ASSERT_TRUE(popup && popup->collected());
    EXPECT_EQ(gs.myProfile.userChip, before + 1000);
    ASSERT_TRUE(t.game.runUntil([] { return !LevelUpPopup::Inst; }, 4));
    EXPECT_EQ(gs.CurrentLevelChips, 1000);

    // Not shown again at a later boot collection.
    playOneHand(t);
    // The bonus came in during this hand but is not its result: the history's payout is what
    // the settlement paid, and the balance moved by that, less the boot, plus the bonus.
    const auto& hands = t.game.ledger().hands;
    ASSERT_GE(hands.size(), 2u);
    const engine::HandRecord& prev = std::prev(hands.end(), 2)->second;
    const engine::HandRecord& bonusHand = hands.rbegin()->second;
    ASSERT_TRUE(prev.finished && bonusHand.finished);
    const int64_t boot = 1000, levelBonus = 1000;
    EXPECT_EQ(bonusHand.balanceAfter - prev.balanceAfter, bonusHand.payout - boot + levelBonus);
    playAgain(t);
    t.game.advance(3.0);
    EXPECT_FALSE(LevelUpPopup::Inst);
}

}  // namespace
