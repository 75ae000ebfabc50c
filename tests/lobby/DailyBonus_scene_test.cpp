// The daily bookkeeping the lobby relies on: when the daily bonus opens, the streak it pays, and the
// rate prompt's re-arm, all against a fixed wall clock.
#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "bonus/RouleteUI.h"
#include "bonus/TimerController.h"
#include "engine/ui/Button.h"
#include "lobby/DashboardUI.h"
#include "lobby/RateUs.h"

namespace {
LobbyGame::Stored lastCollect(const char* when, int streak) {
    return {{"LaunchDate", std::string(when)}, {"collectcount", streak}, {"userChip", std::string("10000")}};
}
}  // namespace

TEST(DailyBonus, OpensFromTheNextCalendarDayWithTheStreakItHasEarned) {
    struct Case { const char* name; LobbyGame::Stored stored; bool opens; int streak; };
    const std::vector<Case> cases = {
        {"fresh install", {}, false, 1},
        {"collected earlier today", lastCollect("12/23/2026 00:05:00", 2), false, 2},
        {"collected last night", lastCollect("12/22/2026 23:59:00", 3), true, 3},
        {"sixth day in a row", lastCollect("12/22/2026 09:00:00", 6), true, 1},
        {"a day missed", lastCollect("12/21/2026 09:00:00", 4), true, 1},
        {"unreadable date", lastCollect("soon", 4), true, 1},
        {"broken count", lastCollect("12/22/2026 09:00:00", -2), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame g(c.stored);
        g.load("Dashboard");
        EXPECT_EQ(RouleteUI::Inst.get() != nullptr, c.opens);
        EXPECT_EQ(TimerController::Inst->_collectCount, c.streak);
    }
}

TEST(DailyBonus, CollectingPaysPrizeTimesStreakAndMovesTheDay) {
    LobbyGame g(lastCollect("12/22/2026 20:00:00", 3));
    g.load("Dashboard");
    ASSERT_TRUE(RouleteUI::Inst);
    g.advance(1.0);
    g.tap("Spin");
    RouleteUI& wheel = *RouleteUI::Inst;
    EXPECT_EQ(wheel._totalBonus, wheel.prizeValue * 3);
    const int64_t paid = wheel._totalBonus;
    g.tap("Collect");
    EXPECT_EQ(g.gs().myProfile.userChip, 10000 + paid);
    g.advance(0.6);
    EXPECT_FALSE(RouleteUI::Inst);
    EXPECT_EQ(g.prefs->getString("LaunchDate"), "12/23/2026 12:00:00");
    EXPECT_EQ(g.prefs->committed().at("collectcount"), engine::MemoryPrefs::Value{4});

    // The same day again: nothing more is due.
    g.restart();
    g.load("Dashboard");
    EXPECT_FALSE(RouleteUI::Inst);
}

TEST(DailyBonus, TheRatePromptIsOfferedAgainEightDaysAfterRating) {
    struct Case { const char* rated; bool kept; };
    const Case cases[] = {{"12/16/2026 12:00:00", true}, {"12/15/2026 23:00:00", false}, {"garbled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rated);
        LobbyGame g({{"rate", 1}, {"rateDate", std::string(c.rated)}});
        g.load("Splash");
        EXPECT_EQ(g.prefs->hasKey("rate"), c.kept);
        EXPECT_EQ(g.prefs->committed().count("rateDate") == 1, c.kept);
    }
}

TEST(DailyBonus, SubmittingARatingRemembersTheDayAndKeepsThePromptOpen) {
    LobbyGame g;
    g.load("Dashboard");
    RateUs& prompt = RateUs::Create(DashboardUI::Inst->node());
    g.advance(0.6);
    g.tap("Star3");
    g.tap("Submit");
    EXPECT_EQ(g.prefs->committed().at("rate"), engine::MemoryPrefs::Value{1});
    EXPECT_EQ(g.prefs->committed().at("rateDate"), engine::MemoryPrefs::Value{std::string("12/23/2026 12:00:00")});
    g.advance(0.5);
    ASSERT_NE(g.find("RateUs"), nullptr);
    prompt.OnrateUsClick("close");
    g.advance(0.25);
    EXPECT_NE(g.find("RateUs"), nullptr);
    g.advance(0.1);
    EXPECT_EQ(g.find("RateUs"), nullptr);
}
