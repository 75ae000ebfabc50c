#include <gtest/gtest.h>

#include "state/QuestData.h"
#include "progression/QuestRules.h"

namespace {

using Q = QuestType;
using M = gameMode;

struct Expect {
    int32_t id;
    const char* name;
    QuestType type;
    int64_t target;
    int64_t bonus;
    gameMode mode;
};

void expectTable(const std::vector<QuestVo>& got, const std::vector<Expect>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].Name, want[i].name);
        EXPECT_EQ(got[i].questType, want[i].type);
        EXPECT_EQ(got[i].TargetValue, want[i].target);
        EXPECT_EQ(got[i].Bonus, want[i].bonus);
        EXPECT_EQ(got[i].tableType, want[i].mode);
        EXPECT_EQ(got[i].AchievedValue, 0);
        EXPECT_FALSE(got[i].isCompleted);
    }
}

TEST(QuestTables, DailyTable) {
    expectTable(quest_rules::dailyTable(), {
        {0, "Play Classic games for 20 times", Q::PlayGame, 20, 1000, M::Classic},
        {1, "Play No Knock mode for 10 times", Q::PlayGame, 10, 500, M::NoKnock},
        {2, "Won any games for 10 times", Q::WonGame, 10, 1500, M::Classic},
        {3, "Watch video for 5 times", Q::WatchVideo, 5, 1000, M::Classic},
        {4, "Bet Chips", Q::PlayGameChips, 50000, 2000, M::Classic},
        {5, "Won Chips", Q::WonGameChips, 20000, 1500, M::Classic},
    });
}

TEST(QuestTables, MilestoneTable) {
    expectTable(quest_rules::milestoneTable(), {
        {0, "Play Classic games for 100 times", Q::PlayGame, 100, 6000, M::Classic},
        {1, "Play No Knock mode for 100 times", Q::PlayGame, 100, 6000, M::NoKnock},
        {2, "Won any games for 50 times", Q::WonGame, 50, 12000, M::Classic},
        {3, "Watch video for 10 times", Q::WatchVideo, 10, 4000, M::Classic},
        {4, "Bet Chips", Q::PlayGameChips, 100000, 4000, M::Classic},
        {5, "Won Chips", Q::WonGameChips, 50000, 5000, M::Classic},
    });
}

TEST(QuestTables, NewRecordDefaults) {
    QuestVo vo;
    EXPECT_EQ(vo.id, 0);
    EXPECT_TRUE(vo.Name.empty());
    EXPECT_EQ(vo.questType, Q::None);
    EXPECT_EQ(vo.tableType, M::Classic);
    EXPECT_EQ(vo.Bonus + vo.TargetValue + vo.AchievedValue, 0);
    EXPECT_FALSE(vo.isCompleted);
}

TEST(QuestProgress, CountsOnlyTheFirstQuestOfTypeAndMode) {
    struct Case {
        QuestType type;
        int64_t value;
        gameMode mode;
        int32_t creditedId;  // 6: no table quest counts it, so the appended one is the first
    };
    const Case cases[] = {
        {Q::PlayGame, 1, M::Classic, 0},
        {Q::PlayGame, 1, M::NoKnock, 1},
        {Q::WonGame, 1, M::Classic, 2},
        {Q::WatchVideo, 1, M::Classic, 3},
        {Q::PlayGameChips, 1000, M::Classic, 4},
        {Q::WonGameChips, 3000, M::Classic, 5},
        {Q::PlayGameChips, 1000, M::NoKnock, 6},
        {Q::WonGame, 1, M::NoKnock, 6},
        {Q::RedOrBlackPlay, 1, M::Classic, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto list = quest_rules::dailyTable();
        // A second quest of the same type and mode, after the table's own.
        list.push_back(quest_rules::makeQuest(6, "duplicate", c.type, 10, 10, c.mode));
        quest_rules::addProgress(list, c.type, c.value, c.mode);
        for (const auto& q : list) {
            int64_t want = q.id == c.creditedId ? c.value : 0;
            EXPECT_EQ(q.AchievedValue, want) << q.Name;
        }
    }
}

TEST(QuestProgress, ClaimedQuestKeepsCountingButIsNotClaimable) {
    auto list = quest_rules::dailyTable();
    list[0].AchievedValue = 20;
    list[0].isCompleted = true;
    quest_rules::addProgress(list, Q::PlayGame, 1, M::Classic);
    EXPECT_EQ(list[0].AchievedValue, 21);
    EXPECT_EQ(quest_rules::countClaimable(list), 0);
    list[2].AchievedValue = 10;  // exactly at target
    list[5].AchievedValue = 25000;
    list[3].AchievedValue = 4;
    EXPECT_EQ(quest_rules::countClaimable(list), 2);
}

TEST(QuestProgress, ResetClearsProgressAndClaims) {
    auto list = quest_rules::dailyTable();
    for (auto& q : list) {
        q.AchievedValue = q.TargetValue + 3;
        q.isCompleted = true;
    }
    quest_rules::resetList(list);
    for (const auto& q : list) {
        EXPECT_EQ(q.AchievedValue, 0);
        EXPECT_FALSE(q.isCompleted);
    }
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(list[4].TargetValue, 50000);
}

TEST(QuestRearm, EachClaimGrowsTargetAndBonusByAQuarter) {
    QuestVo vo = quest_rules::milestoneTable()[2];
    const std::pair<int64_t, int64_t> after[] = {{62, 15000}, {77, 18750}, {96, 23437}, {120, 29296}};
    for (const auto& [target, bonus] : after) {
        vo.AchievedValue = vo.TargetValue + 4;
        vo.isCompleted = true;
        quest_rules::rearm(vo);
        EXPECT_EQ(vo.TargetValue, target);
        EXPECT_EQ(vo.Bonus, bonus);
        EXPECT_EQ(vo.AchievedValue, 0);
        EXPECT_FALSE(vo.isCompleted);
        EXPECT_EQ(vo.Name, "Won any games for 50 times");
    }
}

TEST(QuestRearm, UnclaimedQuestIsLeftAlone) {
    QuestVo vo = quest_rules::milestoneTable()[0];
    vo.AchievedValue = 140;
    QuestVo before = vo;
    quest_rules::rearm(vo);
    EXPECT_EQ(vo, before);
}

TEST(QuestMerge, DailyTakesNewValuesAndAppendsMissingIds) {
    auto fresh = quest_rules::dailyTable();
    fresh[0].TargetValue = 25;
    fresh[0].Bonus = 1200;
    std::vector<QuestVo> live = {quest_rules::makeQuest(0, "old name", Q::PlayGame, 20, 1000, M::Classic),
                                 quest_rules::makeQuest(2, "Won any games for 10 times", Q::WonGame, 10, 1500,
                                                          M::Classic)};
    live[0].AchievedValue = 7;
    live[0].isCompleted = true;
    quest_rules::mergeDaily(live, fresh);
    ASSERT_EQ(live.size(), 6u);
    EXPECT_EQ(live[0].TargetValue, 25);
    EXPECT_EQ(live[0].Bonus, 1200);
    EXPECT_EQ(live[0].AchievedValue, 7);
    EXPECT_TRUE(live[0].isCompleted);
    EXPECT_EQ(live[0].Name, "old name");
    EXPECT_EQ(live[1].id, 2);
    // Missing ids follow in the new table's order.
    std::vector<int32_t> ids;
    for (const auto& q : live) ids.push_back(q.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 1, 3, 4, 5}));
    EXPECT_EQ(live[2], fresh[1]);
}

TEST(QuestMerge, MilestonesKeepGrownValuesAndAppendMissingIds) {
    auto fresh = quest_rules::milestoneTable();
    std::vector<QuestVo> live = {fresh[2]};
    live[0].TargetValue = 62;
    live[0].Bonus = 15000;
    live[0].AchievedValue = 9;
    quest_rules::mergeMilestones(live, fresh);
    ASSERT_EQ(live.size(), 6u);
    EXPECT_EQ(live[0].TargetValue, 62);
    EXPECT_EQ(live[0].Bonus, 15000);
    EXPECT_EQ(live[0].AchievedValue, 9);
    // Merging again adds nothing.
    quest_rules::mergeMilestones(live, fresh);
    EXPECT_EQ(live.size(), 6u);
}

TEST(QuestRecord, JsonKeysInFieldOrderWithIntegerEnums) {
    QuestData d;
    d.DailyQuest = quest_rules::dailyTable();
    d.DailyQuest[1].AchievedValue = 3;
    d.DailyQuest[1].isCompleted = true;
    d.MilestoneQuest = {quest_rules::milestoneTable()[5]};
    std::string text = questDataToText(d);
    EXPECT_NE(text.find(R"({"DailyQuest":[{"id":0,"Name":"Play Classic games for 20 times","questType":1,)"
                        R"("Bonus":1000,"TargetValue":20,"AchievedValue":0,"tableType":0,"isCompleted":false})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("id":1,"Name":"Play No Knock mode for 10 times","questType":1,"Bonus":500,)"
                        R"("TargetValue":10,"AchievedValue":3,"tableType":1,"isCompleted":true})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("MilestoneQuest":[{"id":5,"Name":"Won Chips","questType":7,"Bonus":5000,)"),
              std::string::npos)
        << text;

    QuestData back;
    ASSERT_TRUE(questDataFromText(text, back));
    EXPECT_EQ(back.DailyQuest, d.DailyQuest);
    EXPECT_EQ(back.MilestoneQuest, d.MilestoneQuest);
}

TEST(QuestRecord, LenientParse) {
    QuestData d;
    EXPECT_FALSE(questDataFromText("not json", d));
    EXPECT_TRUE(d.DailyQuest.empty());
    EXPECT_FALSE(questDataFromText("[1,2]", d));
    ASSERT_TRUE(questDataFromText(R"({"DailyQuest":[{"id":4,"Name":7,"questType":6,"Bonus":"x"}, 3]})", d));
    ASSERT_EQ(d.DailyQuest.size(), 2u);
    EXPECT_EQ(d.DailyQuest[0].id, 4);
    EXPECT_EQ(d.DailyQuest[0].questType, Q::PlayGameChips);
    EXPECT_TRUE(d.DailyQuest[0].Name.empty());
    EXPECT_EQ(d.DailyQuest[0].Bonus, 0);
    EXPECT_EQ(d.DailyQuest[1], QuestVo{});
    EXPECT_TRUE(d.MilestoneQuest.empty());
}

}  // namespace
