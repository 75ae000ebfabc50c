#include <gtest/gtest.h>

#include "bonus/LocalClock.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "progression/ProgressionArt.h"
#include "progression/QuestPopupUI.h"
#include "progression/QuestRender.h"
#include "progression/QuestRules.h"
#include "state/QuestData.h"
#include "ProgressionFixture.h"

namespace {

std::vector<QuestRender*> rowsOf(QuestPopupUI& popup) {
    std::vector<QuestRender*> rows;
    for (auto& child : popup.content->children())
        if (!child->isDestroyed())
            if (auto* r = child->getComponent<QuestRender>()) rows.push_back(r);
    return rows;
}

bool claimVisible(const QuestRender& row) { return row.claimButton->node().activeSelf(); }

TEST(QuestStartup, FirstRunBuildsBothTables) {
    ProgressionGame game;
    game.startBare();
    EXPECT_EQ(game.gs().DailyQuests, quest_rules::dailyTable());
    EXPECT_EQ(game.gs().mileStoneQuests, quest_rules::milestoneTable());
}

TEST(QuestStartup, NewerVersionMergesTheTablesIntoStoredLists) {
    QuestData stored;
    stored.DailyQuest = {quest_rules::makeQuest(0, "old daily", QuestType::PlayGame, 15, 800, gameMode::Classic)};
    stored.DailyQuest[0].AchievedValue = 9;
    stored.DailyQuest[0].isCompleted = true;
    stored.MilestoneQuest = {quest_rules::makeQuest(2, "Won any games for 50 times", QuestType::WonGame, 62, 15000,
                                                    gameMode::Classic)};
    stored.MilestoneQuest[0].AchievedValue = 3;
    std::map<std::string, std::string> prefs = {{"version", "0.9"}, {"Quest", questDataToText(stored)}};

    ProgressionGame game(prefs, "1.0");
    game.startBare();
    const auto& daily = game.gs().DailyQuests;
    ASSERT_EQ(daily.size(), 6u);
    EXPECT_EQ(daily[0].Name, "old daily");
    EXPECT_EQ(daily[0].TargetValue, 20);
    EXPECT_EQ(daily[0].Bonus, 1000);
    EXPECT_EQ(daily[0].AchievedValue, 9);
    EXPECT_TRUE(daily[0].isCompleted);
    EXPECT_EQ(daily[3], quest_rules::dailyTable()[3]);
    const auto& miles = game.gs().mileStoneQuests;
    ASSERT_EQ(miles.size(), 6u);
    EXPECT_EQ(miles[0].id, 2);
    EXPECT_EQ(miles[0].TargetValue, 62);
    EXPECT_EQ(miles[0].Bonus, 15000);
    EXPECT_EQ(miles[0].AchievedValue, 3);
}

// Versions compare part by part: 0.1.1 is newer than 0.1.0, and 0.10 newer than 0.9.
TEST(QuestStartup, TheMergeComparesVersionsPartByPart) {
    struct Case { const char* stored; const char* app; bool merged; };
    const Case cases[] = {{"0.1.0", "0.1.1", true}, {"0.9", "0.10", true}, {"0.10", "0.9", false},
                          {"0.1.0", "0.1.0", false}, {"1.0", "1.0.1", true}, {"2.0", "1.9.9", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.app);
        QuestData stored;
        stored.DailyQuest = {quest_rules::dailyTable()[1]};
        ProgressionGame game({{"version", c.stored}, {"Quest", questDataToText(stored)}}, c.app);
        game.startBare();
        EXPECT_EQ(game.gs().DailyQuests.size(), c.merged ? 6u : 1u);
    }
}

TEST(QuestStartup, SameVersionKeepsStoredListsAsTheyAre) {
    QuestData stored;
    stored.DailyQuest = {quest_rules::dailyTable()[1]};
    stored.MilestoneQuest = {quest_rules::milestoneTable()[4]};
    ProgressionGame game({{"version", "1.0"}, {"Quest", questDataToText(stored)}}, "1.0");
    game.startBare();
    EXPECT_EQ(game.gs().DailyQuests, stored.DailyQuest);
    EXPECT_EQ(game.gs().mileStoneQuests, stored.MilestoneQuest);
}

TEST(QuestProgress, EventsReachBothLiveListsAndTheCounts) {
    ProgressionGame game;
    game.startBare();
    auto& qm = game.quests();
    for (int i = 0; i < 10; ++i) qm.UpdateQuest(QuestType::WonGame, 1, gameMode::Classic);
    qm.UpdateQuest(QuestType::WonGameChips, 25000, gameMode::Classic);
    qm.UpdateQuest(QuestType::PlayGame, 1, gameMode::NoKnock);
    EXPECT_EQ(game.gs().DailyQuests[2].AchievedValue, 10);
    EXPECT_EQ(game.gs().mileStoneQuests[2].AchievedValue, 10);
    EXPECT_EQ(game.gs().DailyQuests[1].AchievedValue, 1);
    EXPECT_EQ(game.gs().mileStoneQuests[1].AchievedValue, 1);
    EXPECT_EQ(qm.GetQuestCount(), 2);  // ten wins and 25000 won
    EXPECT_EQ(qm.PendingClaimCountQuest, 2);
    EXPECT_EQ(qm.GetAchiCount(), 0);
    EXPECT_EQ(qm.PendingClaimCountAchi, 0);
}

TEST(QuestProgress, DailyResetLeavesMilestonesAlone) {
    ProgressionGame game;
    game.startBare();
    auto& gs = game.gs();
    gs.DailyQuests[0].AchievedValue = 20;
    gs.DailyQuests[0].isCompleted = true;
    gs.mileStoneQuests[0].AchievedValue = 40;
    game.quests().ResetDailyQuest();
    EXPECT_EQ(gs.DailyQuests[0].AchievedValue, 0);
    EXPECT_FALSE(gs.DailyQuests[0].isCompleted);
    EXPECT_EQ(gs.mileStoneQuests[0].AchievedValue, 40);
}

// The lobby resets the daily quests on every opening while the day's bonus is still to collect.
TEST(QuestDailyReset, LobbyOpeningResetsDailyQuestsOnlyOnALaterDay) {
    struct Case {
        const char* launchDate;
        bool reset;
    };
    const Case cases[] = {{"12/22/2026 23:59:00", true}, {"12/01/2026 08:00:00", true}, {"12/23/2026 01:00:00", false}};
    struct ClockAt {
        ClockAt() { LocalClock::setOverride([] { return LocalDateTime{2026, 12, 23, 9, 30, 0}; }); }
        ~ClockAt() { LocalClock::setOverride({}); }
    } clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launchDate);
        QuestData stored{quest_rules::dailyTable(), quest_rules::milestoneTable()};
        stored.DailyQuest[0].AchievedValue = 20;
        stored.DailyQuest[0].isCompleted = true;
        stored.MilestoneQuest[0].AchievedValue = 30;
        ProgressionGame game({{"version", "1.0"}, {"Quest", questDataToText(stored)}, {"LaunchDate", c.launchDate}});
        game.startLobby();
        const QuestVo& daily = game.gs().DailyQuests[0];
        EXPECT_EQ(daily.AchievedValue, c.reset ? 0 : 20);
        EXPECT_EQ(daily.isCompleted, !c.reset);
        EXPECT_EQ(game.gs().mileStoneQuests[0].AchievedValue, 30);
    }
}

// A run that crosses midnight: the first lobby opening of the new day starts the daily quests
// afresh, later openings that day keep what was played since.
TEST(QuestDailyReset, ARunAcrossMidnightResetsOncePerCalendarDay) {
    LocalDateTime now{2026, 12, 22, 23, 0, 0};
    struct ClockAt {
        explicit ClockAt(LocalDateTime* t) { LocalClock::setOverride([t] { return *t; }); }
        ~ClockAt() { LocalClock::setOverride({}); }
    } clock(&now);
    QuestData stored{quest_rules::dailyTable(), quest_rules::milestoneTable()};
    stored.DailyQuest[0].AchievedValue = 4;
    ProgressionGame game({{"version", "1.0"}, {"Quest", questDataToText(stored)}, {"LaunchDate", "12/22/2026 20:00:00"}});
    game.startLobby();
    auto& daily = game.gs().DailyQuests;
    EXPECT_EQ(daily[0].AchievedValue, 4);  // collected today: nothing to reset

    game.gs().fromSplash = false;
    now = LocalDateTime{2026, 12, 23, 0, 30, 0};
    game.quests().UpdateQuest(QuestType::PlayGame, 1, gameMode::Classic);
    game.startLobby();  // back from a table after midnight
    EXPECT_EQ(daily[0].AchievedValue, 0);
    for (int opening = 0; opening < 3; ++opening) {
        game.quests().UpdateQuest(QuestType::PlayGame, 1, gameMode::Classic);
        now.minute += 10;
        game.startLobby();
        EXPECT_EQ(daily[0].AchievedValue, opening + 1) << "opening " << opening;
    }
    now = LocalDateTime{2026, 12, 24, 8, 0, 0};
    game.startLobby();
    EXPECT_EQ(daily[0].AchievedValue, 0);
}

TEST(QuestPopup, RowsShowProgressCapsAboveTargetAndApplyTheClaimRules) {
    ProgressionGame game;
    game.startBare();
    auto& daily = game.gs().DailyQuests;
    daily[0].AchievedValue = 25;    // above its target of 20
    daily[1].AchievedValue = 4;     // 4 / 10
    daily[2].AchievedValue = 10;    // finished and claimed
    daily[2].isCompleted = true;

    QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), true);
    EXPECT_EQ(popup.title->sprite.name, progression_art::QuestTitleDaily);
    auto rows = rowsOf(popup);
    ASSERT_EQ(rows.size(), 6u);

    EXPECT_EQ(rows[0]->nameText->text, "Play Classic games for 20 times");
    EXPECT_EQ(rows[0]->progressText->text, "20 / 20");
    EXPECT_FLOAT_EQ(rows[0]->progressFill->fillAmount, 1.0f);
    EXPECT_EQ(daily[0].AchievedValue, 20);  // the record itself is capped
    EXPECT_TRUE(claimVisible(*rows[0]));
    EXPECT_TRUE(rows[0]->claimButton->interactable);
    EXPECT_FALSE(rows[0]->bonusChips->activeSelf());
    EXPECT_EQ(rows[0]->bonusText->text, "1,000");

    EXPECT_EQ(rows[1]->progressText->text, "4 / 10");
    EXPECT_FLOAT_EQ(rows[1]->progressFill->fillAmount, 0.4f);
    EXPECT_FALSE(claimVisible(*rows[1]));
    EXPECT_TRUE(rows[1]->bonusChips->activeSelf());

    EXPECT_TRUE(claimVisible(*rows[2]));
    EXPECT_FALSE(rows[2]->claimButton->interactable);
    EXPECT_EQ(rows[2]->claimText->text, "CLAIMED");
    EXPECT_EQ(rows[0]->claimText->text, "CLAIM");
    EXPECT_FALSE(rows[2]->bonusChips->activeSelf());

    EXPECT_EQ(rows[4]->progressText->text, "0 / 50000");
    EXPECT_EQ(rows[4]->bonusText->text, "2,000");
}

TEST(QuestPopup, ClaimingPaysOnceAndCloses) {
    ProgressionGame game;
    game.startBare();
    auto& daily = game.gs().DailyQuests;
    daily[3].AchievedValue = 5;
    game.quests().GetQuestCount();
    ASSERT_EQ(game.quests().PendingClaimCountQuest, 1);
    int64_t chips = game.gs().myProfile.userChip;

    QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), true);
    game.advance(1.0);
    QuestRender* row = rowsOf(popup)[3];
    game.tap(row->claimButton->node());
    row->claimButton->click();  // a second press while it closes
    EXPECT_TRUE(popup.closing());
    EXPECT_FALSE(daily[3].isCompleted);  // marked with its payment, once the pop-up has faded
    game.advance(0.6);
    EXPECT_FALSE(QuestPopupUI::Inst);
    EXPECT_TRUE(daily[3].isCompleted);
    EXPECT_EQ(game.quests().PendingClaimCountQuest, 0);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1000);

    // Claimed, it keeps counting but offers no second claim until the reset.
    game.quests().UpdateQuest(QuestType::WatchVideo, 1, gameMode::Classic);
    EXPECT_EQ(game.quests().GetQuestCount(), 0);
    QuestPopupUI& again = QuestPopupUI::create(game.sceneRoot(), true);
    EXPECT_FALSE(rowsOf(again)[3]->claimButton->interactable);
    EXPECT_EQ(daily[3].AchievedValue, 5);  // 6 shown capped at the target
}

TEST(QuestPopup, MilestoneRearmsOverSeveralClaims) {
    ProgressionGame game;
    game.startBare();
    auto& miles = game.gs().mileStoneQuests;
    int64_t chips = game.gs().myProfile.userChip;
    const std::pair<int64_t, int64_t> steps[] = {{50, 12000}, {62, 15000}, {77, 18750}, {96, 23437}};
    int64_t paid = 0;
    for (const auto& [target, bonus] : steps) {
        SCOPED_TRACE(target);
        QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), false);
        EXPECT_EQ(popup.title->sprite.name, progression_art::QuestTitleMilestone);
        QuestRender* row = rowsOf(popup)[2];
        EXPECT_EQ(row->progressText->text, "0 / " + std::to_string(target));
        EXPECT_EQ(miles[2].Bonus, bonus);
        EXPECT_EQ(row->nameText->text, "Won any games for 50 times");
        for (int64_t i = 0; i < target; ++i) game.quests().UpdateQuest(QuestType::WonGame, 1, gameMode::Classic);
        popup.fillRows();
        row = rowsOf(popup)[2];
        ASSERT_TRUE(claimVisible(*row));
        row->claimButton->click();
        paid += bonus;
        game.advance(0.6);
        EXPECT_EQ(game.gs().myProfile.userChip, chips + paid);
    }
    EXPECT_FALSE(miles[2].isCompleted);  // re-armed as it is claimed
    EXPECT_EQ(miles[2].TargetValue, 120);
}

TEST(QuestPopup, ProgressAfterAMilestoneClaimCountsTowardItsNextTarget) {
    ProgressionGame game;
    game.startBare();
    auto& miles = game.gs().mileStoneQuests;
    for (int i = 0; i < 50; ++i) game.quests().UpdateQuest(QuestType::WonGame, 1, gameMode::Classic);
    QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), false);
    rowsOf(popup)[2]->claimButton->click();
    game.advance(0.6);
    ASSERT_FALSE(QuestPopupUI::Inst);
    // Three wins before the list is opened again: they count toward the re-armed target.
    for (int i = 0; i < 3; ++i) game.quests().UpdateQuest(QuestType::WonGame, 1, gameMode::Classic);
    EXPECT_EQ(miles[2].AchievedValue, 3);
    QuestPopupUI& again = QuestPopupUI::create(game.sceneRoot(), false);
    EXPECT_EQ(rowsOf(again)[2]->progressText->text, "3 / 62");
    EXPECT_EQ(miles[2].AchievedValue, 3);
}

TEST(QuestPopup, TheCloseButtonPlaysItsSoundOnce) {
    ProgressionGame game;
    game.startBare();
    QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), true);
    game.advance(1.0);
    const std::string clip = game.gs()._Clips.at(0);
    const int before = game.playedCount(clip);
    game.tap(*popup.closeButton);
    game.advance(0.6);
    EXPECT_FALSE(QuestPopupUI::Inst);
    EXPECT_EQ(game.playedCount(clip), before + 1);
}

// A claim closes the pop-up: the press sounds once, not once for the row and again for the close.
// A press that claims nothing (the pop-up already closing) still sounds.
TEST(QuestPopup, AClaimSoundsOncePerPress) {
    ProgressionGame game;
    game.startBare();
    game.gs().DailyQuests[3].AchievedValue = 5;
    QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), true);
    game.advance(1.0);
    const std::string clip = game.gs()._Clips.at(0);
    const int before = game.playedCount(clip);
    QuestRender* row = rowsOf(popup)[3];
    game.tap(row->claimButton->node());
    EXPECT_EQ(game.playedCount(clip), before + 1);
    row->claimButton->click();  // a second press while it closes
    EXPECT_EQ(game.playedCount(clip), before + 2);
    game.advance(0.6);
    EXPECT_FALSE(QuestPopupUI::Inst);
    EXPECT_EQ(game.playedCount(clip), before + 2);
}

// The game quits (and saves) at some moment after a claim; the pop-up goes with the scene after the
// save. Whatever the moment, the store holds the claim with its chips, or neither.
TEST(QuestPopup, AClaimIsStoredWithItsChipsOrNotAtAll) {
    for (const double quitAfter : {0.0, 0.3, 0.6}) {
        SCOPED_TRACE(quitAfter);
        ProgressionGame game;
        game.startBare();
        game.gs().DailyQuests[3].AchievedValue = 5;
        const int64_t chips = game.gs().myProfile.userChip;
        QuestPopupUI& popup = QuestPopupUI::create(game.sceneRoot(), true);
        game.advance(1.0);
        rowsOf(popup)[3]->claimButton->click();
        game.advance(quitAfter);
        game.gs().onApplicationQuit();
        game.load("Empty");  // the scene goes after the save
        const auto& store = game.game().prefs().committed();
        const int64_t storedChips = std::stoll(std::get<std::string>(store.at("userChip")));
        QuestData storedQuests;
        ASSERT_TRUE(questDataFromText(std::get<std::string>(store.at("Quest")), storedQuests));
        const bool claimed = storedQuests.DailyQuest.at(3).isCompleted;
        EXPECT_EQ(storedChips, claimed ? chips + 1000 : chips) << "claimed " << claimed;
        if (quitAfter >= 0.6) {
            EXPECT_TRUE(claimed);
        }
    }
}

TEST(QuestPopup, InTheLobbyTheClaimFliesAlongTheQuestPath) {
    ProgressionGame game;
    game.startLobby();
    ASSERT_TRUE(DashboardUI::Inst);
    game.gs().DailyQuests[5].AchievedValue = 20000;
    game.quests().GetQuestCount();
    int64_t chips = game.gs().myProfile.userChip;
    DashboardUI::Inst->OnDashboardBtnClick("quest");
    ASSERT_TRUE(QuestPopupUI::Inst);
    EXPECT_TRUE(QuestPopupUI::Inst->isDaily);
    game.advance(1.0);
    // The last row sits below the viewport: scroll the list up to reach it, as a player would.
    engine::Node& view = QuestPopupUI::Inst->scroll->node();
    game.game().drag(view, view.position().xy() + engine::Vec2{0, 800}, 6);
    game.advance(0.1);
    game.tap(rowsOf(*QuestPopupUI::Inst)[5]->claimButton->node());
    game.advance(0.6);
    EXPECT_FALSE(QuestPopupUI::Inst);
    EXPECT_TRUE(game.gs().DailyQuests[5].isCompleted);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1500);
    EXPECT_FALSE(DashboardUI::Inst->questCountText->node().parent()->activeSelf());
    game.advance(4.0);
    EXPECT_EQ(game.gs().myProfile.userChip, chips + 1500);
}

}  // namespace
