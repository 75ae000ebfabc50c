// The free-spin wheel: the video offer, one spin after a watched video, the prize paid alone.
#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "bonus/FreeRoulleteUI.h"
#include "bonus/SpinWheel.h"
#include "bonus/WheelRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "lobby/DashboardUI.h"
#include "lobby/LobbyGame.h"
#include "support/ScopedSettings.h"

namespace {
LobbyGame::Stored onAStreak() {
    // Collected yesterday on day 4: a daily spin would pay four times its prize.
    return {{"LaunchDate", std::string("12/22/2026 10:00:00")}, {"collectcount", 4}, {"userChip", std::string("10000")}};
}

FreeRoulleteUI& openFreeSpin(LobbyGame& g) {
    g.load("Dashboard");
    g.advance(0.2);
    FreeRoulleteUI& ui = FreeRoulleteUI::Create(DashboardUI::Inst->node());
    g.advance(0.6);
    return ui;
}
}  // namespace

TEST(FreeSpin, OffersAVideoAndSpinsOnlyAfterOneWasWatched) {
    ScopedSettings noVideos(noRewardedVideos());
    LobbyGame g(onAStreak());
    FreeRoulleteUI& ui = openFreeSpin(g);
    EXPECT_TRUE(ui.VideoButton->activeSelf());
    EXPECT_FALSE(ui.SpinButton->activeSelf());
    g.tap("Watch");
    g.advance(1.0);
    ASSERT_NE(g.find("AlertUI"), nullptr);
    // Without a video service the watch button says so and nothing spins.
    g.tap(*g.find("AlertUI")->findDeep("Slot11"));
    g.advance(1.0);
    EXPECT_EQ(g.toastCount("Reward based video not availble! Try after some times."), 1);
    EXPECT_FALSE(ui.wheel->spinning());
    EXPECT_EQ(g.gs().myProfile.userChip, 10000);
}

TEST(FreeSpin, AWatchedVideoSpinsOnceAndPaysThePrizeAloneWhateverTheStreak) {
    LobbyGame g(onAStreak());
    FreeRoulleteUI& ui = openFreeSpin(g);
    SpinWheel& wheel = *ui.wheel;
    ui.SpinWeel();  // what the video service calls when the video was watched to its end
    EXPECT_FALSE(ui.VideoButton->activeSelf());
    EXPECT_TRUE(ui.SpinButton->activeSelf());
    EXPECT_TRUE(wheel.spinning());
    EXPECT_FALSE(wheel.spinBTN->interactable);
    g.advance(2.0);
    EXPECT_EQ(g.gs().myProfile.userChip, 10000);  // nothing is paid before the wheel stops
    g.advance(3.0);  // 20 to 24 turns last 4.0 to 4.8 s
    ASSERT_FALSE(wheel.spinning());
    const int32_t prize = wheel.prizeValue;
    EXPECT_NE(std::find(wheel_rules::kPrizes.begin(), wheel_rules::kPrizes.end(), prize), wheel_rules::kPrizes.end());
    EXPECT_EQ(prize, wheel_rules::kPrizes[static_cast<size_t>(wheel.index)]);
    EXPECT_EQ(g.gs().myProfile.userChip, 10000 + prize);
    EXPECT_EQ(g.toastCount(std::to_string(prize) + " added to your account."), 1);
    EXPECT_EQ(wheel.spintxt->text, "Spin\nAgain");
    EXPECT_EQ(DashboardUI::Inst->userChip->text, GS::FormatNumber(10000 + prize));
    g.advance(3.1);
    EXPECT_FALSE(FreeRoulleteUI::Inst);
}

TEST(FreeSpin, TheSpinAVideoEarnedCannotBeClosedAwayBeforeItPays) {
    LobbyGame g(onAStreak());
    FreeRoulleteUI& ui = openFreeSpin(g);
    ui.SpinWeel();
    g.advance(1.0);
    ASSERT_TRUE(ui.wheel->spinning());
    engine::Node* close = ui.node().findDeep("Close");
    ASSERT_NE(close, nullptr);
    g.tap(*close);  // the player taps the close button while the wheel turns
    g.advance(5.0);
    ASSERT_TRUE(FreeRoulleteUI::Inst) << "the screen stays until the prize is paid";
    const int32_t prize = ui.wheel->prizeValue;
    EXPECT_EQ(g.gs().myProfile.userChip, 10000 + prize);
    g.tap(*close);  // once paid it closes again
    g.advance(0.6);
    EXPECT_FALSE(FreeRoulleteUI::Inst);
}

TEST(FreeSpin, TheWheelStopsInsideTheSectorItPays) {
    // Every draw of the end sector, over many spins: the wheel rests mid-sector and the paid prize
    // is the one under the pointer.
    LobbyGame g;
    g.load("Dashboard");
    SpinWheel& wheel = SpinWheel::Build(DashboardUI::Inst->node(), {0, 0, 0}, 400,
                                        {wheel_rules::kPrizes.begin(), wheel_rules::kPrizes.end()}, "SPIN");
    int paid = 0;
    wheel.onSpinEnded = [&paid] { ++paid; };
    std::set<int32_t> seen;
    for (int spin = 0; spin < 60 && seen.size() < 12; ++spin) {
        wheel.SpinWheeel();
        g.advance(5.0);
        ASSERT_FALSE(wheel.spinning());
        const double z = wheel_rules::normalizeAngle(wheel.wheel->localEulerAngles().z);
        const double intoSector = z - 30.0 * wheel.index;
        EXPECT_GT(intoSector, 10.0) << "spin " << spin << " at " << z;
        EXPECT_LT(intoSector, 20.0) << "spin " << spin << " at " << z;
        EXPECT_EQ(wheel.prizeValue, wheel_rules::kPrizes[static_cast<size_t>(wheel.index)]);
        seen.insert(wheel.index);
        EXPECT_EQ(paid, spin + 1);
    }
    EXPECT_EQ(seen.size(), 12u);
}

// At rest, before and after spins, every prize label on the wheel reads upright on screen: its
// text runs rightward, or straight up.
TEST(FreeSpin, EveryWheelLabelReadsUprightAtRest) {
    LobbyGame g;
    g.load("Dashboard");
    SpinWheel& wheel = SpinWheel::Build(g.root(), {0, 0, 0}, 400, {wheel_rules::kPrizes.begin(), wheel_rules::kPrizes.end()}, "SPIN");
    auto checkLabels = [&] {
        for (size_t n = 0; n < wheel.prize.size(); ++n) {
            engine::Node* label = wheel.wheel->findDeep("Sector" + std::to_string(n))->find("Prize");
            ASSERT_NE(label, nullptr);
            const engine::Vec2 run = label->localToWorld({1, 0}) - label->localToWorld({-1, 0});
            EXPECT_TRUE(run.x > 1e-3f || (std::fabs(run.x) <= 1e-3f && run.y > 0))
                << "sector " << n << " at wheel angle " << wheel.wheel->localEulerAngles().z << " runs (" << run.x
                << ", " << run.y << ")";
        }
    };
    checkLabels();
    for (int spin = 0; spin < 4; ++spin) {
        SCOPED_TRACE(spin);
        wheel.SpinWheeel();
        g.advance(12);
        ASSERT_FALSE(wheel.spinning());
        checkLabels();
    }
}
