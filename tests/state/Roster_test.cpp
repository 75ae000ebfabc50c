// The initial roster text and the roster file shipped with the game.
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "state/ROBODetail.h"

namespace {

TEST(RosterText, ReadsIdsNamesAndQuotedChipsInOrder) {
    ROBODetail r = rosterFromText(
        R"([{"id":5,"un":"Lumi","chip":"9007199254740993"},{"chip":"12","un":"\"Pim\"","id":2},)"
        R"({"id":9,"un":"NoChip"},{"id":"3","un":"QuotedId","chip":"1"},{"id":1.5,"un":"F","chip":"1"},)"
        R"({"id":4,"un":"Bare","chip":250},{"id":6,"un":"Junk","chip":"12x"},{"id":7,"chip":"3"},8])");
    ASSERT_EQ(r.RoboPlayerDetails.size(), 4u);
    EXPECT_EQ(*r.RoboPlayerDetails[0], (RobotDetail{5, "Lumi", 9007199254740993LL}));  // exact beyond floats
    EXPECT_EQ(*r.RoboPlayerDetails[1], (RobotDetail{2, "Pim", 12}));  // surrounding quotes removed
    EXPECT_EQ(*r.RoboPlayerDetails[2], (RobotDetail{4, "Bare", 250}));
    EXPECT_EQ(*r.RoboPlayerDetails[3], (RobotDetail{7, "", 3}));
}

TEST(RosterText, AnythingButAnArrayGivesAnEmptyRoster) {
    for (const char* text : {"", "{}", "[", "\"x\"", "null", "[\"\xff\"]"})
        EXPECT_TRUE(rosterFromText(text).RoboPlayerDetails.empty()) << text;
}

// The same text read again gives the same robots as records of their own: a game changing its
// robots' chips leaves the next game's roster as the text says.
TEST(RosterText, EachReadGetsRecordsOfItsOwn) {
    const char* text = R"([{"id":1,"un":"Ada","chip":"100"},{"id":2,"un":"Bo","chip":"200"}])";
    ROBODetail first = rosterFromText(text);
    ASSERT_EQ(first.RoboPlayerDetails.size(), 2u);
    first.RoboPlayerDetails[0]->chip = 5;
    first.RoboPlayerDetails[1]->username = "changed";
    ROBODetail second = rosterFromText(text);
    ASSERT_EQ(second.RoboPlayerDetails.size(), 2u);
    EXPECT_EQ(*second.RoboPlayerDetails[0], (RobotDetail{1, "Ada", 100}));
    EXPECT_EQ(*second.RoboPlayerDetails[1], (RobotDetail{2, "Bo", 200}));
    EXPECT_NE(first.RoboPlayerDetails[0], second.RoboPlayerDetails[0]);
    // Another text in between, then the first again.
    EXPECT_EQ(rosterFromText(R"([{"id":3,"un":"Cy","chip":"1"}])").RoboPlayerDetails.size(), 1u);
    EXPECT_EQ(*rosterFromText(text).RoboPlayerDetails[1], (RobotDetail{2, "Bo", 200}));
}

std::string shippedRoster() {
    std::ifstream f(std::string(TONK_ASSETS_DIR) + "/robots.json");
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(ShippedRoster, SeatsThreePlayersAtTheLargestBoot) {
    const std::string text = shippedRoster();
    ASSERT_FALSE(text.empty());
    auto j = nlohmann::json::parse(text);
    ROBODetail r = rosterFromText(text);
    ASSERT_EQ(r.RoboPlayerDetails.size(), j.size()) << "every robot must read";
    std::set<int32_t> ids;
    int rich = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        EXPECT_TRUE(j[i]["chip"].is_string()) << "chips are stored as quoted digits";
        const auto& robot = *r.RoboPlayerDetails[i];
        EXPECT_GE(robot.userId, 1);
        EXPECT_FALSE(robot.username.empty());
        EXPECT_TRUE(ids.insert(robot.userId).second) << "duplicate id " << robot.userId;
        if (robot.chip > 5 * 500000LL) ++rich;
    }
    EXPECT_GE(rich, 3);
}

}  // namespace
