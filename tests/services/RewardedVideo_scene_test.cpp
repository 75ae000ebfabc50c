// Rewarded videos in the lobby, played through taps headless: the offer of the alert pop-up, the
// choice between the ad network and the mediation service, what a video pays and when the toast
// follows, and the once-per-completion rule when events come twice, late or during a pause.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bonus/FreeRoulleteUI.h"
#include "bonus/SpinWheel.h"
#include "engine/Settings.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "lobby/DashboardUI.h"
#include "lobby/EarnFreeChips.h"
#include "lobby/LobbyGame.h"
#include "services/FacebookadsManager.h"
#include "services/LocalVideoProvider.h"
#include "services/SponsorClip.h"
#include "services/YodoManager.h"
#include "support/ScopedSettings.h"

namespace {

const char* const kNotAvailableWatch = "Reward based video not availble! Try after some times.";
const char* const kNotAvailableFreeChip = "Reward based video not available! Please try again later.";

// Fixed, short load times so a test knows when each service has its video.
std::map<std::string, std::string> adSettings(const char* fillA = "1", const char* fillB = "1") {
    return {{"ads.a.fill", fillA}, {"ads.a.loadMin", "1"}, {"ads.a.loadMax", "1"},
            {"ads.b.fill", fillB}, {"ads.b.loadMin", "1"}, {"ads.b.loadMax", "1"}};
}

class Videos : public testing::Test {
protected:
    void open(std::map<std::string, std::string> settings = adSettings()) {
        g.reset();  // one game at a time
        settings_.reset();
        settings_ = std::make_unique<ScopedSettings>(std::move(settings));
        g = std::make_unique<LobbyGame>();
        g->load("Dashboard");
        g->advance(1.2);  // both services have loaded (when they fill)
    }
    FacebookadsManager& a() { return *FacebookadsManager::Inst; }
    YodoManager& b() { return *YodoManager::Inst; }
    int64_t chips() { return g->gs().myProfile.userChip; }
    // Progress of the daily "Watch video" quest.
    int64_t watchedVideos() {
        for (auto& q : g->gs().DailyQuests)
            if (q.questType == QuestType::WatchVideo) return q.AchievedValue;
        ADD_FAILURE() << "no daily watch-video quest";
        return -1;
    }
    int rewardToasts() {
        const std::string tail = " chips added to your account.";
        int n = 0;
        for (auto& t : g->platform->toasts)
            n += t.text.size() > tail.size() && t.text.compare(t.text.size() - tail.size(), tail.size(), tail) == 0;
        return n;
    }
    // Opens the watch-video offer and taps one of its commands ("watch", or "no").
    void offer(int slot = 11) {
        AlertUI& alert = AlertUI::Open(DashboardUI::Inst->node(), "Watch Video", "Watch Video for get free chips!", {1, slot});
        g->advance(0.8);
        g->tap(*alert.ButtonObjs[static_cast<size_t>(slot)]);
    }
    engine::Node* clip() { return g->find("SponsorClip"); }
    // Plays the clip on screen to its end (the end card still up).
    void watchToTheEnd() {
        ASSERT_NE(clip(), nullptr);
        g->advance(15.1);
    }
    std::string lastToast() { return g->platform->toasts.empty() ? "" : g->platform->toasts.back().text; }

    std::unique_ptr<ScopedSettings> settings_;
    std::unique_ptr<LobbyGame> g;
};

TEST_F(Videos, ANetworkVideoWatchedToTheEndPaysOnceAndToastsTwoSecondsLater) {
    open();
    ASSERT_TRUE(a().isRewardVideoLoaded);
    const int64_t before = chips();
    const int requests = a().provider()->requests();
    offer();
    ASSERT_NE(clip(), nullptr);
    EXPECT_FALSE(a().isRewardVideoLoaded);
    watchToTheEnd();
    const int64_t paid = chips() - before;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 2999);
    EXPECT_EQ(paid, a().rewardChips);
    EXPECT_TRUE(a().isVideoCompleted);
    EXPECT_EQ(watchedVideos(), 1);
    EXPECT_EQ(g->eventCount("RewardsVideo"), 1);
    EXPECT_EQ(a().provider()->requests(), requests + 1);  // the next video is asked for at once
    // The toast follows 2 s of real time after the completion.
    const std::string toast = std::to_string(paid) + " chips added to your account.";
    g->advance(1.8);
    EXPECT_EQ(g->toastCount(toast), 0);
    g->advance(0.3);
    ASSERT_EQ(g->toastCount(toast), 1);
    EXPECT_EQ(g->platform->toasts.back().duration, 2);
    // The end card closes by itself; that close asks for nothing more and pays nothing more.
    g->advance(SponsorClip::kEndCardSeconds);
    EXPECT_EQ(clip(), nullptr);
    EXPECT_EQ(a().provider()->requests(), requests + 1);
    EXPECT_EQ(chips() - before, paid);
    EXPECT_EQ(watchedVideos(), 1);
    EXPECT_TRUE(g->game().http().requests.empty());  // no network is ever reached
}

TEST_F(Videos, TheVideoLastsItsSecondsWhateverTheAnimationSpeed) {
    // The animation speed runs the game's clocks faster or slower; a video is not an animation.
    for (double speed : {3.0, 0.5}) {
        SCOPED_TRACE(speed);
        open();
        g->eng().setSpeed(speed);
        const int64_t before = chips();
        offer();
        ASSERT_NE(clip(), nullptr);
        g->advance(10);
        EXPECT_EQ(chips(), before) << "paid before the video's end";
        ASSERT_NE(clip(), nullptr);
        EXPECT_EQ(clip()->findDeep("Countdown")->getComponent<engine::Text>()->text, "Reward in 5");
        g->advance(5.1);
        EXPECT_GT(chips(), before);
    }
}

TEST_F(Videos, ClosingEarlyPaysNothingAndAsksForTheNextVideo) {
    open();
    const int64_t before = chips();
    const int requests = a().provider()->requests();
    offer();
    g->advance(6);
    g->tap(*clip()->find("Close"));
    g->advance(0.1);
    EXPECT_EQ(clip(), nullptr);
    EXPECT_EQ(chips(), before);
    EXPECT_EQ(watchedVideos(), 0);
    EXPECT_EQ(g->eventCount("RewardsVideo"), 0);
    EXPECT_EQ(a().provider()->requests(), requests + 1);
    g->advance(1.1);
    EXPECT_TRUE(a().isRewardVideoLoaded);
    EXPECT_EQ(rewardToasts(), 0);
}

TEST_F(Videos, WithoutANetworkVideoTheMediationServicePaysOneOfItsAmounts) {
    open(adSettings("0", "1"));
    ASSERT_FALSE(a().isRewardVideoLoaded);
    ASSERT_TRUE(b().isRewardAvailable());
    const int64_t before = chips();
    offer();
    ASSERT_NE(clip(), nullptr);
    g->advance(0.1);
    EXPECT_EQ(g->eventCount("Tonk_Yodo_RewardsVideo_Shown"), 1);
    g->tap(*clip()->find("More"));
    EXPECT_EQ(g->eventCount("Tonk_Yodo_RewardsVideo_Click"), 1);
    watchToTheEnd();
    EXPECT_EQ(g->eventCount("Tonk_Yodo_RewardsVideo_Finished"), 1);
    EXPECT_EQ(g->eventCount("RewardsVideo"), 0);
    const int64_t paid = chips() - before;
    EXPECT_NE(std::find(b().chipArr.begin(), b().chipArr.end(), paid), b().chipArr.end()) << paid;
    EXPECT_EQ(paid, b().rewardChips);
    EXPECT_EQ(watchedVideos(), 1);
    g->advance(2.1);
    EXPECT_EQ(lastToast(), std::to_string(paid) + " chips added to your account.");
}

TEST_F(Videos, TheToastReadsTheAmountThenTheFixedText) {
    open(adSettings("0", "1"));
    b().chipArr.fill(750);
    offer();
    watchToTheEnd();
    g->advance(2.1);
    EXPECT_EQ(g->toastCount("750 chips added to your account."), 1);
}

TEST_F(Videos, NeitherServiceReadyTellsTheCommandsOwnMessage) {
    struct Case { const char* command; int slot; const char* toast; double duration; };
    const Case cases[] = {{"watch", 11, kNotAvailableWatch, 3}, {"freechip", 4, kNotAvailableFreeChip, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        open(adSettings("0", "0"));
        offer(c.slot);
        EXPECT_EQ(clip(), nullptr);
        ASSERT_FALSE(g->platform->toasts.empty());
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(g->platform->toasts.back().duration, c.duration);
    }
}

TEST_F(Videos, WithoutNetworkWatchRefusesAndTheNetworkVideoDoesNotPlay) {
    open();
    g->platform->networkReachable = false;
    offer();
    EXPECT_EQ(lastToast(), "Please check your internet connection!");
    EXPECT_EQ(clip(), nullptr);
    // Asked directly, the network's video stays loaded and unplayed.
    a().ShowRewardedVideo();
    g->advance(0.1);
    EXPECT_EQ(clip(), nullptr);
    EXPECT_TRUE(a().isRewardVideoLoaded);
    // "freechip" has no network test: the mediation service, which needs none, still plays.
    a().isRewardVideoLoaded = false;
    offer(4);
    EXPECT_NE(clip(), nullptr);
    EXPECT_TRUE(g->game().http().requests.empty());
}

TEST_F(Videos, AShowWithoutALoadedNetworkVideoAsksForOneAndSaysSo) {
    open(adSettings("0", "1"));
    const int requests = a().provider()->requests();
    a().ShowRewardedVideo();
    EXPECT_EQ(lastToast(), "Ad is not available now, please wait..");
    EXPECT_EQ(a().provider()->requests(), requests + 1);
    g->advance(0.1);
    EXPECT_EQ(clip(), nullptr);
}

TEST_F(Videos, RepeatedLateOrStrayCompletionsPayOnce) {
    open();
    const int64_t before = chips();
    offer();
    watchToTheEnd();
    const int64_t paid = chips() - before;
    ASSERT_GT(paid, 0);
    const int requests = a().provider()->requests();
    // The same completion again, then completions of videos never shown, and closes.
    a().OnRewardedVideoComplete(1);
    a().OnRewardedVideoComplete(0);
    a().OnRewardedVideoComplete(9);
    a().OnRewardedVideoClosed(1);
    a().OnRewardedVideoClosed(1);
    b().OnYodoEvent(YodoManager::EventKind::Finish, "", 1);
    g->advance(5);
    EXPECT_EQ(chips() - before, paid);
    EXPECT_EQ(watchedVideos(), 1);
    EXPECT_EQ(g->eventCount("RewardsVideo"), 1);
    EXPECT_EQ(g->eventCount("Tonk_Yodo_RewardsVideo_Finished"), 0);
    EXPECT_EQ(a().provider()->requests(), requests);
    EXPECT_EQ(g->toastCount(std::to_string(paid) + " chips added to your account."), 1);
}

TEST_F(Videos, AVideoEndingDuringAPauseIsPaidOnceAfterTheResume) {
    open();
    const int64_t before = chips();
    offer();
    g->advance(14.95);
    g->eng().setPaused(true);
    g->advance(3);
    EXPECT_EQ(chips(), before);
    g->eng().setPaused(false);
    g->advance(0.2);
    EXPECT_GT(chips(), before);
    EXPECT_EQ(watchedVideos(), 1);
}

TEST_F(Videos, LeavingTheLobbyDuringAVideoPaysNothingAndAsksForTheNext) {
    open();
    const int64_t before = chips();
    const int requests = a().provider()->requests();
    offer();
    g->advance(3);
    g->load("Dashboard");
    g->advance(16);
    EXPECT_EQ(chips(), before);
    EXPECT_EQ(a().provider()->requests(), requests + 1);
    EXPECT_TRUE(a().isRewardVideoLoaded);
}

TEST_F(Videos, TestModeSaysSoOnTheClip) {
    auto s = adSettings();
    s["ads.testing"] = "true";
    open(s);
    EXPECT_TRUE(a().isTesting);
    offer();
    ASSERT_NE(clip(), nullptr);
    EXPECT_EQ(clip()->find("Sponsored")->getComponent<engine::Text>()->text, "Test video");
}

// --- the free-chips screen and the free spin -----------------------------------------------------

TEST_F(Videos, TheFreeChipsScreenPaysAVideoAndStaysOpen) {
    open();
    const int64_t before = chips();
    g->tap("Menu_getchips");
    g->advance(0.6);
    ASSERT_TRUE(EarnFreeChips::Inst);
    g->tap(*EarnFreeChips::Inst->node().findDeep("Reward"));
    g->advance(0.8);
    engine::Node* alert = g->find("AlertUI");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getComponent<AlertUI>()->Title->text, "Watch Video");
    EXPECT_EQ(alert->getComponent<AlertUI>()->Msg->text, "Watch Video for get free chips!");
    g->tap(*alert->findDeep("Slot11"));
    watchToTheEnd();
    EXPECT_GT(chips(), before);
    g->advance(2.1);
    EXPECT_EQ(rewardToasts(), 1);
    g->advance(SponsorClip::kEndCardSeconds);
    EXPECT_EQ(clip(), nullptr);
    EXPECT_TRUE(EarnFreeChips::Inst);
}

TEST_F(Videos, TheBackKeyClosesAVideoFirstThenTheFreeChipsScreen) {
    open();
    g->tap("Menu_getchips");
    g->advance(0.6);
    EarnFreeChips::Inst->OnFreeChipsBtnClick("reward");
    g->advance(0.8);
    g->tap(*g->find("AlertUI")->findDeep("Slot11"));
    ASSERT_NE(clip(), nullptr);
    g->advance(2);
    g->game().pressBack();
    g->advance(0.6);
    EXPECT_EQ(clip(), nullptr);
    ASSERT_TRUE(EarnFreeChips::Inst);
    EXPECT_FALSE(EarnFreeChips::Inst->closing());
    const size_t sounds = g->game().audio().played.size();
    g->game().pressBack();
    EXPECT_TRUE(EarnFreeChips::Inst->closing());
    EXPECT_EQ(g->game().audio().played.size(), sounds + 1);
    g->advance(0.5);
    EXPECT_FALSE(EarnFreeChips::Inst);
}

TEST_F(Videos, FreeChipsCommandsEachPlayTheSoundOnce) {
    open();
    g->tap("Menu_getchips");
    g->advance(0.6);
    EarnFreeChips& ui = *EarnFreeChips::Inst;
    struct Case { const char* command; bool closes; bool freeSpin; };
    for (const Case c : {Case{"bogus", false, false}, Case{"reward", false, false}, Case{"free", true, true}}) {
        SCOPED_TRACE(c.command);
        const size_t sounds = g->game().audio().played.size();
        ui.OnFreeChipsBtnClick(c.command);
        EXPECT_EQ(g->game().audio().played.size(), sounds + 1);
        EXPECT_EQ(ui.closing(), c.closes);
        EXPECT_EQ(bool(FreeRoulleteUI::Inst), c.freeSpin);
    }
}

// A video watched to the end while the free-spin screen is open spins its wheel and pays nothing
// else: no chips of its own, no quest step, no chips toast; only the wheel's prize arrives.
class FreeSpinVideo : public Videos, public testing::WithParamInterface<bool> {};

TEST_P(FreeSpinVideo, SpinsTheWheelAndPaysNothingElse) {
    const bool network = GetParam();
    open(adSettings(network ? "1" : "0", "1"));
    const int64_t before = chips();
    g->tap("Menu_getchips");
    g->advance(0.6);
    g->tap(*EarnFreeChips::Inst->node().findDeep("Free"));
    g->advance(0.6);
    ASSERT_TRUE(FreeRoulleteUI::Inst);
    EXPECT_FALSE(EarnFreeChips::Inst);
    FreeRoulleteUI& spin = *FreeRoulleteUI::Inst;
    g->tap(*spin.VideoButton);
    g->advance(0.8);
    g->tap(*g->find("AlertUI")->findDeep("Slot11"));
    ASSERT_NE(clip(), nullptr);
    watchToTheEnd();
    EXPECT_TRUE(spin.wheel->spinning());
    EXPECT_FALSE(spin.VideoButton->activeSelf());
    EXPECT_EQ(chips(), before);
    EXPECT_EQ(g->eventCount(network ? "RewardsVideo" : "Tonk_Yodo_RewardsVideo_Finished"), 1);
    EXPECT_EQ(network ? a().rewardChips : b().rewardChips, 0);
    ASSERT_TRUE(g->game().runUntil([&] { return !spin.wheel->spinning(); }, 6));
    const int32_t prize = spin.wheel->prizeValue;
    EXPECT_EQ(chips(), before + prize);
    g->advance(5);
    EXPECT_EQ(chips(), before + prize);
    EXPECT_EQ(watchedVideos(), 0);
    EXPECT_EQ(rewardToasts(), 0);
    EXPECT_EQ(g->toastCount(std::to_string(prize) + " added to your account."), 1);
    EXPECT_FALSE(FreeRoulleteUI::Inst);
}

INSTANTIATE_TEST_SUITE_P(EachService, FreeSpinVideo, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "network" : "mediation"; });

}  // namespace
