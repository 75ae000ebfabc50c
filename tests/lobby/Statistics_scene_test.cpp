// The statistics screen opened from the profile draws the hand history: a line with one step per
// hand and one bar per ending won.
#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "engine/ui/Text.h"
#include "lobby/ProfileUI.h"
#include "lobby/StatisticsUI.h"

namespace {

void record(engine::HandLedger& l, const std::string& table, const std::string& ending, bool won, int64_t balance) {
    engine::HandRecord h;
    h.table = table;
    const int64_t id = l.begin(h);
    h.ending = ending;
    h.winners = {won ? 0 : 2};
    h.balanceAfter = balance;
    l.finish(id, h);
}

StatisticsUI& openStatistics(LobbyGame& g) {
    g.load("Dashboard");
    g.advance(0.8);
    g.tap("Menu_profile");
    g.advance(0.6);
    EXPECT_TRUE(ProfileUI::Inst);
    g.tap("StatisticsBtn");
    g.advance(0.6);
    EXPECT_TRUE(StatisticsUI::Inst);
    return *StatisticsUI::Inst;
}

}  // namespace

TEST(Statistics, ChartsTheRecordedHands) {
    LobbyGame g;
    auto& ledger = g.game().ledger();
    record(ledger, "classic 2 seats", "tonk", true, 51000);
    record(ledger, "classic 2 seats", "knock", false, 50000);
    record(ledger, "no knock 3 seats", "deck empty", true, 52000);
    record(ledger, "classic 2 seats", "tonk", true, 53000);
    StatisticsUI& s = openStatistics(g);
    EXPECT_EQ(s.summary().balances.size(), 4u);
    for (const char* step : {"Step1", "Step2", "Step3"}) EXPECT_TRUE(g.find(step)) << step;
    EXPECT_FALSE(g.find("Step4"));
    EXPECT_EQ(g.get("High").getComponent<engine::Text>()->text, "53,000");
    EXPECT_EQ(g.get("Low").getComponent<engine::Text>()->text, "50,000");
    EXPECT_EQ(g.get("Table0").getComponent<engine::Text>()->text, "classic 2 seats (3 played)");
    EXPECT_EQ(g.get("Count0_0").getComponent<engine::Text>()->text, "2");  // two tonks won at classic
    EXPECT_TRUE(g.find("Bar0_0"));
    EXPECT_FALSE(g.find("Bar0_1"));  // the knock was lost: no bar
    EXPECT_TRUE(g.find("Bar1_2"));
    g.game().pressBack();
    g.advance(0.6);
    EXPECT_FALSE(StatisticsUI::Inst);
    EXPECT_TRUE(ProfileUI::Inst);  // back to the profile it was opened from
}

TEST(Statistics, SaysSoWhenNoHandWasPlayed) {
    LobbyGame g;
    openStatistics(g);
    ASSERT_TRUE(g.find("Empty"));
    EXPECT_FALSE(g.find("Chart"));
}
