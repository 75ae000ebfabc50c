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
    record(ledger, "classic 3 seats", "tonk", false, 52500);
    StatisticsUI& s = openStatistics(g);
    EXPECT_EQ(s.summary().balances.size(), 5u);
    for (const char* step : {"Step1", "Step2", "Step3", "Step4"}) EXPECT_TRUE(g.find(step)) << step;
    EXPECT_FALSE(g.find("Step5"));
    EXPECT_EQ(g.get("High").getComponent<engine::Text>()->text, "53,000");
    EXPECT_EQ(g.get("Low").getComponent<engine::Text>()->text, "50,000");
    EXPECT_EQ(g.get("Now").getComponent<engine::Text>()->text, "after the last hand 52,500");
    // The line ends at the last hand, not at the wallet (50,000 now, after bonuses and Hi-Lo): its
    // label says which.
    ASSERT_EQ(g.gs().myProfile.userChip, 50000);
    EXPECT_EQ(g.get("Table0").getComponent<engine::Text>()->text, "classic 2 seats (3 played)");
    EXPECT_EQ(g.get("Count0_0").getComponent<engine::Text>()->text, "2 tonk");  // two tonks won at classic
    EXPECT_TRUE(g.find("Bar0_0"));
    // The knock was lost and nothing else was won there: no line of zeros for those endings.
    for (const char* none : {"Bar0_1", "Count0_1", "Count0_2", "Count0_3", "Count1_0", "NoWins0", "NoWins1"})
        EXPECT_FALSE(g.find(none)) << none;
    EXPECT_EQ(g.get("Count1_2").getComponent<engine::Text>()->text, "1 deck empty");
    EXPECT_TRUE(g.find("Bar1_2"));
    // A table never won at says so in one line.
    EXPECT_EQ(g.get("Table2").getComponent<engine::Text>()->text, "classic 3 seats (1 played)");
    EXPECT_EQ(g.get("NoWins2").getComponent<engine::Text>()->text, "no wins yet");
    // The legend still keys all four colours.
    for (const char* key : {"KeyText0", "KeyText1", "KeyText2", "KeyText3"}) EXPECT_TRUE(g.find(key)) << key;
    g.game().pressBack();
    g.advance(0.6);
    EXPECT_FALSE(StatisticsUI::Inst);
    EXPECT_TRUE(ProfileUI::Inst);  // back to the profile it was opened from
}

TEST(Statistics, NoTwoLabelsOfTheBarsOverlap) {
    // One table kind (the roomiest layout) and all four (the tightest), each won by every ending:
    // the most lines a table's block can have to fit.
    const std::vector<std::vector<std::string>> setups = {
        {"classic 2 seats"},
        {"classic 2 seats", "classic 3 seats", "no knock 2 seats", "no knock 3 seats"},
    };
    for (const auto& tables : setups) {
        LobbyGame g;
        auto& ledger = g.game().ledger();
        int64_t balance = 50000;
        for (const auto& t : tables) {
            for (const char* ending : history_stats::kEndings) record(ledger, t, ending, true, balance += 100);
            record(ledger, t, "deck empty", false, balance -= 100);
        }
        openStatistics(g);
        struct Box { std::string name; float l, r, b, t; };
        std::vector<Box> boxes;
        const engine::Node& bars = g.get("Bars");
        for (size_t i = 0; i < bars.childCount(); ++i) {
            const engine::Node& n = *bars.child(i);
            if (!n.getComponent<engine::Text>()) continue;
            const auto p = n.localPosition();
            const auto sz = n.size();
            boxes.push_back({n.name(), p.x - sz.x / 2, p.x + sz.x / 2, p.y - sz.y / 2, p.y + sz.y / 2});
        }
        ASSERT_TRUE(g.find("Count" + std::to_string(tables.size() - 1) + "_3")) << "every table's lines are drawn";
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                const Box &x = boxes[a], &y = boxes[b];
                const bool apart = x.r <= y.l || y.r <= x.l || x.t <= y.b || y.t <= x.b;
                EXPECT_TRUE(apart) << tables.size() << " tables: " << x.name << " overlaps " << y.name;
            }
    }
}

TEST(Statistics, SaysSoWhenNoHandWasPlayed) {
    LobbyGame g;
    openStatistics(g);
    ASSERT_TRUE(g.find("Empty"));
    EXPECT_FALSE(g.find("Chart"));
}
