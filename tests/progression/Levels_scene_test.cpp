#include <gtest/gtest.h>

#include <variant>

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progression/LevelUpPopup.h"
#include "ProgressionFixture.h"

namespace {

std::map<std::string, std::string> storedAtLevel(int level, int64_t chips = 0) {
    return {{"version", "1.0"}, {"currentLevel", std::to_string(level)}, {"CurrentLevelChips", std::to_string(chips)}};
}

// What the store holds once flushed, as text (the form a new start is given).
std::map<std::string, std::string> storedText(TestGame& game) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : game.prefs().committed())
        out[k] = std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
    return out;
}

TEST(LevelProgress, BootsCountTowardTheTargetAndOneLevelAtMost) {
    struct Case {
        int startLevel;
        int64_t startChips;
        int64_t boot;
        int endLevel;
        int64_t endChips;
    };
    const Case cases[] = {
        {1, 0, 10000, 1, 10000},     // below the target
        {1, 29000, 1000, 2, 0},      // exactly the target
        {1, 29000, 5000, 2, 0},      // over it: the rest is dropped
        {1, 0, 100000, 2, 0},        // more than two targets: still one level
        {37, 137000, 1000, 38, 0},   // into the level with the odd step
        {100, 208000, 1000, 101, 0}, // past the fixed table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.startLevel << " +" << c.boot);
        ProgressionGame game(storedAtLevel(c.startLevel, c.startChips));
        game.startBare();
        LevelData before = game.levels().CurrentLevelData;
        game.levels().UpdateLevelChips(c.boot);
        EXPECT_EQ(game.gs().currentLevel, c.endLevel);
        EXPECT_EQ(game.gs().CurrentLevelChips, c.endChips);
        EXPECT_EQ(game.levels().CurrentLevelData.Level, c.endLevel);
        bool up = c.endLevel != c.startLevel;
        EXPECT_EQ(game.levels().isLevelUp, up);
        EXPECT_EQ(game.levels().LastLevelUpData, before);  // the row completed, or the current one
    }
}

TEST(LevelProgress, CompletingLevelOneAnnouncesItsBonus) {
    ProgressionGame game(storedAtLevel(1, 29000));
    game.startBare();
    game.levels().UpdateLevelChips(5000);
    EXPECT_EQ(game.levels().LastLevelUpData.Level, 1);
    EXPECT_EQ(game.levels().LastLevelUpData.BonusChips, 1000);
    EXPECT_EQ(game.levels().CurrentLevelData.TargetBet, 33000);
}

TEST(LevelProgress, PercentFollowsTheStateAtItsEdges) {
    ProgressionGame game(storedAtLevel(1));
    game.startBare();
    const std::pair<int64_t, int64_t> cases[] = {{0, 0}, {29999, 99}, {30000, 100}, {31000, 100}, {15000, 50}};
    for (const auto& [chips, percent] : cases) {
        game.gs().CurrentLevelChips = chips;
        EXPECT_EQ(game.levels().GetLevelPer(), percent) << chips;
    }
}

TEST(LevelStartup, StoredLevelPastTheFixedTableGetsTenRowsAhead) {
    const std::pair<int, size_t> cases[] = {{1, 100}, {99, 100}, {100, 110}, {150, 160}};
    for (const auto& [level, rows] : cases) {
        ProgressionGame game(storedAtLevel(level));
        game.startBare();
        EXPECT_EQ(game.levels().AllLevels.size(), rows) << level;
        EXPECT_EQ(game.levels().CurrentLevelData.Level, level);
        EXPECT_EQ(game.levels().LastLevelUpData, game.levels().CurrentLevelData);
    }
}

TEST(LevelStartup, StoredLevel150StartsWithItsExtendedRow) {
    ProgressionGame game(storedAtLevel(150));
    game.startBare();
    EXPECT_EQ(game.levels().CurrentLevelData.BonusChips, 1760515);
    EXPECT_EQ(game.levels().CurrentLevelData.TargetBet, 24534196);
}

TEST(LevelUpPopup, NotShownWithoutAScreenAndKeptWaiting) {
    ProgressionGame game(storedAtLevel(1, 29999));
    game.startBare();
    game.levels().UpdateLevelChips(1);
    game.levels().displayLevelUpScreen();
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_TRUE(game.levels().isLevelUp);
}

TEST(LevelUpPopup, AnnouncedOnceInTheLobbyAndPaidByItsCoinFlight) {
    ProgressionGame game(storedAtLevel(1, 29999));
    game.startLobby();
    ASSERT_TRUE(DashboardUI::Inst);
    game.levels().UpdateLevelChips(1);
    int64_t chips = game.gs().myProfile.userChip;

    game.levels().displayLevelUpScreen();
    ASSERT_TRUE(LevelUpPopup::Inst);
    LevelUpPopup* popup = LevelUpPopup::Inst.get();
    EXPECT_FALSE(game.levels().isLevelUp);
    EXPECT_TRUE(popup->node().isChildOf(DashboardUI::Inst->node()));
    EXPECT_EQ(popup->msgText->text, "Congratulations! \n You got 1,000 Coins");

    game.levels().displayLevelUpScreen();  // nothing pending any more
    EXPECT_EQ(DashboardUI::Inst->node().getComponentsInChildren<LevelUpPopup>(true).size(), 1u);

    game.advance(2.0);  // star grown, message in, collected: the flight credits at once
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000);
    ASSERT_TRUE(LevelUpPopup::Inst);
    game.advance(5.0);  // the last coin lands, the pop-up shrinks away
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000);
}

TEST(LevelUpPopup, ASecondLevelUpWhileOneIsShownPaysEachItsOwnBonus) {
    ProgressionGame game(storedAtLevel(1, 29999));
    game.startLobby();
    int64_t chips = game.gs().myProfile.userChip;
    game.levels().UpdateLevelChips(1);
    game.levels().displayLevelUpScreen();
    ASSERT_TRUE(LevelUpPopup::Inst);
    game.levels().UpdateLevelChips(33000);  // a boot as large as level 2's target
    EXPECT_EQ(game.gs().currentLevel, 3);
    game.levels().displayLevelUpScreen();   // one pop-up at a time: this one waits
    EXPECT_TRUE(game.levels().isLevelUp);

    game.advance(7.0);
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000);
    game.levels().displayLevelUpScreen();
    ASSERT_TRUE(LevelUpPopup::Inst);
    EXPECT_EQ(LevelUpPopup::Inst->msgText->text, "Congratulations! \n You got 1,100 Coins");
    game.advance(7.0);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000 + 1100);
}

TEST(LevelUpPopup, AppearsInStepsAndPaysOnceWithoutAHostFlight) {
    ProgressionGame game(storedAtLevel(4));
    game.startBare();
    int64_t chips = game.gs().myProfile.userChip;
    LevelData row{4, 1300, 39000};
    LevelUpPopup& popup = LevelUpPopup::create(game.sceneRoot(), row);
    EXPECT_EQ(popup.msgText->text, "Congratulations! \n You got 1,300 Coins");
    EXPECT_EQ(popup.starObj->localScale().x, 0.0f);
    EXPECT_EQ(popup.levelText->localScale().x, 0.0f);
    EXPECT_EQ(popup.popupBg->alpha, 0.0f);
    EXPECT_EQ(popup.msgCanvas->alpha, 0.0f);

    game.advance(0.35);  // background fading in, decorations not yet growing
    EXPECT_GT(popup.popupBg->alpha, 0.0f);
    EXPECT_EQ(popup.levelText->localScale().x, 0.0f);
    EXPECT_EQ(game.playedCount("sfx_levelup"), 1);

    game.advance(0.75);  // 1.1 s: level text and star full size, message fading in
    EXPECT_FLOAT_EQ(popup.levelText->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup.starObj->localScale().x, 1.0f);
    EXPECT_GT(popup.msgCanvas->alpha, 0.0f);
    EXPECT_EQ(game.gs().myProfile.userChip, chips);

    game.advance(0.5);  // collected: no screen flies coins here, so it pays and closes itself
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1300);
    EXPECT_TRUE(popup.closing());
    game.advance(0.6);
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1300);
}

TEST(LevelUpPopup, RemovedBeforeCollectingStillPays) {
    ProgressionGame game(storedAtLevel(2));
    game.startBare();
    int64_t chips = game.gs().myProfile.userChip;
    LevelUpPopup::create(game.sceneRoot(), LevelData{2, 1100, 33000});
    game.advance(0.2);
    game.load("Empty");
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1100);
}

// 29,000 + a 5,000 boot completes level 1; the game ends before the lobby announces it. The next
// start shows the pop-up at its first lobby opening and pays the bonus.
TEST(LevelUpPopup, ALevelUpNotYetAnnouncedIsKeptAcrossARestart) {
    std::map<std::string, std::string> saved;
    int64_t chips = 0;
    {
        ProgressionGame game(storedAtLevel(1, 29000));
        game.startBare();
        chips = game.gs().myProfile.userChip;
        game.levels().UpdateLevelChips(5000);
        game.gs().onApplicationQuit();
        saved = storedText(game.game());
    }
    ProgressionGame game(saved);
    game.startLobby();
    EXPECT_EQ(game.gs().currentLevel, 2);
    ASSERT_TRUE(LevelUpPopup::Inst);
    EXPECT_EQ(LevelUpPopup::Inst->completed.Level, 1);
    game.advance(2.0);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000);
    game.advance(7.0);
    EXPECT_FALSE(LevelUpPopup::Inst);
    game.gs().onApplicationQuit();
    // Paid and announced: a third start owes nothing.
    ProgressionGame third(storedText(game.game()));
    third.startLobby();
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_FALSE(third.levels().isLevelUp);
    EXPECT_EQ(third.gs().myProfile.userChip, chips + 1000);
}

// The game quits (and saves) while the pop-up is up; the pop-up goes with the scene after the save.
// Before it collected, the store still owes the bonus and the next start pays it; after, the store
// holds the chips and owes nothing.
TEST(LevelUpPopup, AQuitWhileItIsShownStoresTheBonusOwedOrPaid) {
    for (const double quitAfter : {0.2, 2.0}) {
        SCOPED_TRACE(quitAfter);
        std::map<std::string, std::string> saved;
        int64_t chips = 0;
        {
            ProgressionGame game(storedAtLevel(1, 29999));
            game.startLobby();
            chips = game.gs().myProfile.userChip;
            game.levels().UpdateLevelChips(1);
            game.levels().displayLevelUpScreen();
            ASSERT_TRUE(LevelUpPopup::Inst);
            game.advance(quitAfter);
            game.gs().onApplicationQuit();
            saved = storedText(game.game());
            game.load("Empty");
        }
        const bool paid = quitAfter >= 2.0;
        EXPECT_EQ(std::stoll(saved.at("userChip")), paid ? chips + 1000 : chips);
        ProgressionGame game(saved);
        game.startLobby();
        EXPECT_EQ(static_cast<bool>(LevelUpPopup::Inst), !paid);
        game.advance(9.0);
        EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000);
    }
}

}  // namespace
