// Stored record formats: exact JSON text on writing, lenient reading of anything stored.
#include <gtest/gtest.h>

#include "state/PlayerDetail.h"
#include "state/QuestData.h"
#include "state/ROBODetail.h"

namespace {

RobotRef robot(int32_t id, std::string name, int64_t chip) {
    return std::make_shared<RobotDetail>(RobotDetail{id, std::move(name), chip});
}

TEST(StoredRoster, WritesMembersInDeclarationOrderWithoutWhitespace) {
    ROBODetail r;
    EXPECT_EQ(roboDetailToText(r), R"({"RoboPlayerDetails":[]})");
    r.RoboPlayerDetails = {robot(3, "Teodor", 2875000), robot(12, "Vé \"q\"", -7)};
    EXPECT_EQ(roboDetailToText(r),
              R"({"RoboPlayerDetails":[{"userId":3,"username":"Teodor","chip":2875000},)"
              R"({"userId":12,"username":"Vé \"q\"","chip":-7}]})");
}

TEST(StoredRoster, RoundTripsChipsBeyondSinglePrecision) {
    ROBODetail r;
    r.RoboPlayerDetails = {robot(1, "A", 9223372036854775807LL), robot(2, "B", 123456789)};
    ROBODetail back;
    ASSERT_TRUE(roboDetailFromText(roboDetailToText(r), back));
    EXPECT_TRUE(back.sameAs(r));
}

TEST(StoredRoster, ReadsAnyMemberOrderAndKeepsDefaultsForMissingOrMistyped) {
    ROBODetail back;
    ASSERT_TRUE(roboDetailFromText(
        R"({"x":1,"RoboPlayerDetails":[{"chip":5,"username":"Z","userId":4},{"userId":"7","chip":1e3},)"
        R"({"userId":4294967296,"chip":18446744073709551615,"username":null},3]})",
        back));
    ASSERT_EQ(back.RoboPlayerDetails.size(), 4u);
    EXPECT_EQ(*back.RoboPlayerDetails[0], (RobotDetail{4, "Z", 5}));
    EXPECT_EQ(*back.RoboPlayerDetails[1], RobotDetail{});  // wrong types keep defaults
    EXPECT_EQ(*back.RoboPlayerDetails[2], RobotDetail{});  // out of range keeps defaults
    EXPECT_EQ(*back.RoboPlayerDetails[3], RobotDetail{});  // not an object: a new record
}

TEST(StoredRoster, FailsOnlyWhenTheTextIsNotAnObject) {
    struct Case { const char* text; bool ok; size_t robots; };
    const Case cases[] = {
        {"", false, 0},
        {"{\"RoboPlayerDetails\":[{\"userId\":1", false, 0},  // truncated
        {"[1,2]", false, 0},
        {"\"robots\"", false, 0},
        {"{\"RoboPlayerDetails\":[{\"username\":\"\xff\xfe\"}]}", false, 0},  // not UTF-8
        {"{}", true, 0},
        {"{\"RoboPlayerDetails\":\"none\"}", true, 0},
        {"{\"RoboPlayerDetails\":[{}]}", true, 1},
    };
    for (const auto& c : cases) {
        ROBODetail out;
        out.RoboPlayerDetails = {robot(1, "stale", 1)};
        std::string error;
        EXPECT_EQ(roboDetailFromText(c.text, out, &error), c.ok) << c.text;
        EXPECT_EQ(out.RoboPlayerDetails.size(), c.robots) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
}

TEST(StoredQuests, WritesEveryMemberInOrderWithIntegerEnumerations) {
    QuestData d;
    d.DailyQuest.push_back({0, "Play", QuestType::RedOrBlackWon, 1000, 20, 3, gameMode::NoKnock, true});
    EXPECT_EQ(questDataToText(d),
              R"({"DailyQuest":[{"id":0,"Name":"Play","questType":8,"Bonus":1000,"TargetValue":20,)"
              R"("AchievedValue":3,"tableType":1,"isCompleted":true}],"MilestoneQuest":[]})");
    EXPECT_EQ(questDataToText(QuestData{}), R"({"DailyQuest":[],"MilestoneQuest":[]})");
}

TEST(StoredQuests, LenientReading) {
    QuestData d;
    ASSERT_TRUE(questDataFromText(
        R"({"MilestoneQuest":[{"isCompleted":1,"tableType":2,"questType":9,"Bonus":-5,"id":2147483648,"Name":"m"}],)"
        R"("DailyQuest":[{"tableType":1,"questType":4,"AchievedValue":9007199254740993,"TargetValue":1.5}]})",
        d));
    ASSERT_EQ(d.MilestoneQuest.size(), 1u);
    const QuestVo& m = d.MilestoneQuest[0];
    EXPECT_EQ(m.id, 0);                            // beyond int32
    EXPECT_EQ(m.Name, "m");
    EXPECT_EQ(m.questType, QuestType::None);       // not a quest kind
    EXPECT_EQ(m.tableType, gameMode::Classic);     // not a mode
    EXPECT_EQ(m.Bonus, -5);
    EXPECT_FALSE(m.isCompleted);                   // 1 is not a boolean
    ASSERT_EQ(d.DailyQuest.size(), 1u);
    EXPECT_EQ(d.DailyQuest[0].questType, QuestType::RedOrBlackPlay);
    EXPECT_EQ(d.DailyQuest[0].tableType, gameMode::NoKnock);
    EXPECT_EQ(d.DailyQuest[0].AchievedValue, 9007199254740993LL);  // exact, not through a double
    EXPECT_EQ(d.DailyQuest[0].TargetValue, 0);                      // a fraction is not an int64
}

TEST(LegacyProfile, WritesThePlainBooleanLayout) {
    PlayerDetail p;
    p.UserName = "Ann";
    p.totalKnockWin = 2;
    p.isFBLogin = true;
    EXPECT_EQ(playerDetailToText(p),
              R"({"UserName":"Ann","userChip":50000,"profileUrl":"","totalKnockPlay":0,"totalKnockWin":2,)"
              R"("totalNoKnockPlay":0,"totalNoKnockWin":0,"isFBLogin":true})");
    PlayerDetail back;
    ASSERT_TRUE(playerDetailFromText(playerDetailToText(p), back));
    EXPECT_EQ(back, p);
}

TEST(LegacyProfile, MissingMistypedAndNegativeMembersReadAsANewRecord) {
    PlayerDetail p;
    ASSERT_TRUE(playerDetailFromText(
        R"({"isFBLogin":0,"totalNoKnockWin":-4,"userChip":"12","UserName":["x"],"totalKnockPlay":7})", p));
    PlayerDetail expected;
    expected.totalKnockPlay = 7;
    EXPECT_EQ(p, expected);
    EXPECT_FALSE(playerDetailFromText("{\"UserName\":\"A\"", p));
    EXPECT_EQ(p, PlayerDetail{});
}

TEST(PlayerDetail, WinPercentagesAreTruncatedWholePercents) {
    struct Case { int32_t plays, wins; const char* text; };
    const Case cases[] = {
        {9, 7, "77"}, {0, 0, "0"}, {0, 5, "0"}, {5, 0, "0"}, {3, 3, "100"}, {3, 1, "33"},
        {2147483647, 2147483647, "100"},  // no overflow on huge stored counters
    };
    for (const auto& c : cases) {
        PlayerDetail p;
        p.totalKnockPlay = c.plays;
        p.totalKnockWin = c.wins;
        p.totalNoKnockPlay = c.plays;
        p.totalNoKnockWin = c.wins;
        EXPECT_EQ(p.getWinKnockPercentage(), c.text) << c.plays << "/" << c.wins;
        EXPECT_EQ(p.getWinNoKnockPercentage(), c.text) << c.plays << "/" << c.wins;
    }
    PlayerDetail mixed;
    mixed.totalKnockPlay = 4;
    mixed.totalKnockWin = 1;
    EXPECT_EQ(mixed.getWinKnockPercentage(), "25");
    EXPECT_EQ(mixed.getWinNoKnockPercentage(), "0");
}

}  // namespace
