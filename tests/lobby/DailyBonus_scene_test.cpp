// The daily bookkeeping the lobby relies on: when the daily bonus opens, the streak it pays, and the
// rate prompt's re-arm, all against a fixed wall clock.
#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "bonus/RouleteUI.h"
#include "bonus/TimerController.h"
#include "engine/ui/Button.h"
#include "lobby/DashboardUI.h"
#include "lobby/RateUs.h"
#include "engine/ui/Text.h"
#include "bonus/CalendarShift.h"
#include "bonus/SpinWheel.h"
#include "services/LeaderboardManager.h"
#include <optional>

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
    RouleteUI& wheel = *RouleteUI::Inst;
    EXPECT_FALSE(wheel.collectBtn->activeSelf());
    g.tap("Spin");
    EXPECT_FALSE(wheel.wheel->spinBTN->interactable);
    g.advance(5.5);  // the spin (4.0 to 4.8 s), then the wheel moves aside and the result panel slides in
    ASSERT_TRUE(wheel.collectBtn->activeSelf());
    EXPECT_EQ(wheel._wheelObj->localPosition(), wheel.wheelObjs[1]);
    EXPECT_EQ(wheel._collectObj->localPosition(), wheel.collectObjs[1]);
    EXPECT_EQ(wheel.daysTxt->text, "Day 3");
    EXPECT_EQ(wheel._totalBonus, wheel.prizeValue * 3);
    EXPECT_EQ(g.gs().myProfile.userChip, 10000);  // nothing is paid before "collect"
    g.advance(2.0);  // the count-up ends on the prize and the total
    EXPECT_EQ(wheel.spinBonusTxt->text, GS::FormatNumber(wheel.prizeValue));
    EXPECT_EQ(wheel.totalSpinTxt->text, GS::FormatNumber(wheel._totalBonus));
    const int64_t paid = wheel._totalBonus;
    g.tap("Collect");
    g.tap("Collect");  // a second press while it fades pays nothing more
    EXPECT_EQ(g.gs().myProfile.userChip, 10000 + paid);
    EXPECT_EQ(g.toastCount(std::to_string(paid) + " added to your account."), 1);
    g.advance(0.6);
    EXPECT_FALSE(RouleteUI::Inst);
    EXPECT_EQ(g.prefs->getString("LaunchDate"), "12/23/2026 12:00:00");
    EXPECT_EQ(g.prefs->committed().at("collectcount"), engine::MemoryPrefs::Value{4});
    EXPECT_EQ(DashboardUI::Inst->userChip->text, GS::FormatNumber(10000 + paid));

    // The same day again: nothing more is due.
    g.restart();
    g.load("Dashboard");
    EXPECT_FALSE(RouleteUI::Inst);
}

namespace {
// Opens the lobby on the game's current day, spins, waits for the result and collects; returns the
// multiplier paid (the total over the prize).
int collectToday(LobbyGame& g) {
    g.load("Dashboard");
    if (!RouleteUI::Inst) return 0;
    g.advance(1.0);
    g.tap("Spin");
    g.advance(5.5);
    RouleteUI& wheel = *RouleteUI::Inst;
    const int multiplier = wheel.prizeValue > 0 ? wheel._totalBonus / wheel.prizeValue : 0;
    g.tap("Collect");
    g.advance(0.6);
    return multiplier;
}
}  // namespace

TEST(DailyBonus, SixConsecutiveDaysPayOneToFiveThenOneAndAMissedDayRestarts) {
    LobbyGame g(lastCollect("12/22/2026 20:00:00", 1));
    std::vector<int> paid;
    for (int day = 0; day < 6; ++day) {
        paid.push_back(collectToday(g));
        g.today = calendar_shift::addCalendarDays(g.today, 1);
        g.restart();
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    // Skip a day: the streak starts over.
    g.today = calendar_shift::addCalendarDays(g.today, 1);
    g.restart();
    EXPECT_EQ(collectToday(g), 1);
}

// The wheel opened and left without collecting, five runs in a day: nothing stored changes, so
// each run offers the same streak and nothing has been paid.
TEST(DailyBonus, RunsThatEndWithoutCollectingChangeNothingStored) {
    LobbyGame g(lastCollect("12/22/2026 20:00:00", 3));
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        g.load("Dashboard");
        ASSERT_TRUE(RouleteUI::Inst);
        EXPECT_EQ(TimerController::Inst->_collectCount, 3);
        g.advance(1.0);
        g.tap("Spin");
        g.advance(5.5);  // the result is up; the run ends before "collect"
        g.restart();
        EXPECT_EQ(g.prefs->getString("LaunchDate"), "12/22/2026 20:00:00");
        EXPECT_EQ(g.prefs->getInt("collectcount"), 3);
        EXPECT_EQ(g.prefs->getString("userChip"), "10000");
    }
}

// The run ends at once after "collect": the day moved, the streak raised and the chips are stored
// together.
TEST(DailyBonus, ACollectIsStoredWholeAtOnce) {
    LobbyGame g(lastCollect("12/22/2026 20:00:00", 3));
    g.load("Dashboard");
    ASSERT_TRUE(RouleteUI::Inst);
    g.advance(1.0);
    g.tap("Spin");
    g.advance(7.5);
    const int64_t paid = RouleteUI::Inst->_totalBonus;
    ASSERT_GT(paid, 0);
    g.tap("Collect");
    g.restart();
    EXPECT_EQ(g.prefs->getString("LaunchDate"), "12/23/2026 12:00:00");
    EXPECT_EQ(g.prefs->getInt("collectcount"), 4);
    EXPECT_EQ(g.prefs->getString("userChip"), std::to_string(10000 + paid));
    g.load("Dashboard");
    EXPECT_FALSE(RouleteUI::Inst);
}

TEST(DailyBonus, TheDelayedSignInRespectsAPlayerWhoSwitchedItOff) {
    struct Case { const char* name; std::optional<int> playgames; int signIns; };
    const Case cases[] = {{"switched off", 0, 0}, {"signed in", 1, 1}, {"never asked", std::nullopt, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame::Stored stored = lastCollect("12/22/2026 20:00:00", 2);
        if (c.playgames) stored["playgames"] = *c.playgames;
        LobbyGame g(stored);
        collectToday(g);
        const int before = LeaderboardManager::Inst->signInRequests;
        g.advance(2.1);  // the sign-in waits 1 to 2 s after the collect
        EXPECT_EQ(LeaderboardManager::Inst->signInRequests - before, c.signIns);
    }
}

TEST(DailyBonus, FourteenCoinsFlyIntoTheTotal) {
    LobbyGame g(lastCollect("12/22/2026 20:00:00", 2));
    g.load("Dashboard");
    g.advance(1.0);
    g.tap("Spin");
    int most = 0;
    for (int i = 0; i < 100; ++i) {  // the spin, the move, then 14 coins 0.1 s apart that live 1.5 s
        g.advance(0.1);
        int coins = 0;
        for (auto& child : RouleteUI::Inst->_collectObjRef->children()) coins += child->name() == "Coin";
        most = std::max(most, coins);
    }
    EXPECT_EQ(most, 14);
    int left = 0;
    for (auto& child : RouleteUI::Inst->_collectObjRef->children()) left += child->name() == "Coin";
    EXPECT_EQ(left, 0);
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
