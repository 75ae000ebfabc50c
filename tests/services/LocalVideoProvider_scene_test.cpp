// The local providers played headless: requests, fill, the sponsor clip through taps and the back
// key, scene changes and pauses, and when their events reach the listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "services/LocalVideoProvider.h"
#include "services/SponsorClip.h"
#include "support/TestGame.h"

using Kind = VideoEvent::Kind;

namespace {

class LocalProvider : public testing::Test {
protected:
    TestGame game;
    LocalVideoProvider* provider = nullptr;
    std::vector<Kind> events;

    void SetUp() override {
        game.engine().scenes().registerScene("Menu", [](engine::Node&) {});
        game.engine().scenes().registerScene("Other", [](engine::Node&) {});
        game.loadScene("Menu");
    }
    void make(LocalVideoConfig config) {
        engine::Node& n = game.persistentRoot().createChild("Ads");
        provider = &n.addComponent<LocalVideoProvider>("a", config);
        provider->setListener([this](const VideoEvent& e) { events.push_back(e.kind); });
        game.frame();
    }
    static LocalVideoConfig quick(double fill = 1.0, bool ownCache = false) {
        LocalVideoConfig c;
        c.fillRate = fill;
        c.loadMinSeconds = c.loadMaxSeconds = 1.0;
        c.clipSeconds = 15;
        c.keepsOwnCache = ownCache;
        c.retrySeconds = 10;
        return c;
    }
    void loadNow() {
        provider->load();
        game.advance(1.1);
        ASSERT_TRUE(provider->isReady());
        events.clear();
    }
    engine::Node* clip() { return game.find("SponsorClip"); }
    std::string countdown() {
        engine::Node* n = clip() ? clip()->find("Countdown") : nullptr;
        return n ? n->getComponent<engine::Text>()->text : "";
    }
};

TEST_F(LocalProvider, ARequestLoadsAfterItsDelay) {
    make(quick());
    provider->load();
    EXPECT_TRUE(provider->loading());
    game.advance(0.9);
    EXPECT_FALSE(provider->isReady());
    EXPECT_TRUE(events.empty());
    game.advance(0.2);
    EXPECT_TRUE(provider->isReady());
    EXPECT_EQ(events, std::vector<Kind>{Kind::Loaded});
}

TEST_F(LocalProvider, WithoutFillEveryRequestFails) {
    make(quick(0.0));
    provider->load();
    game.advance(1.1);
    EXPECT_FALSE(provider->isReady());
    EXPECT_EQ(events, std::vector<Kind>{Kind::FailedToLoad});
    // The ad network waits to be asked again.
    game.advance(20);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(LocalProvider, AVideoWatchedToTheEndCompletesThenClosesAfterItsEndCard) {
    make(quick());
    loadNow();
    uint64_t serial = provider->show();
    EXPECT_EQ(serial, 1u);
    EXPECT_TRUE(events.empty());  // nothing is delivered from inside show()
    ASSERT_NE(clip(), nullptr);
    EXPECT_FALSE(provider->isReady());
    game.advance(1.5);
    EXPECT_EQ(events, std::vector<Kind>{Kind::Shown});
    EXPECT_EQ(countdown(), "Reward in 14");
    game.advance(13.3);
    EXPECT_EQ(events.size(), 1u);
    game.advance(0.4);
    EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::Completed}));
    EXPECT_EQ(countdown(), "Reward earned!");
    game.advance(SponsorClip::kEndCardSeconds + 0.1);
    EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::Completed, Kind::Closed}));
    EXPECT_EQ(clip(), nullptr);
    EXPECT_FALSE(provider->isReady());  // the ad network loads only when asked
    EXPECT_TRUE(game.http().requests.empty());
}

TEST_F(LocalProvider, TheCloseButtonAndTheBackKeyEndTheVideoEarly) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "close button");
        if (!provider) make(quick());
        loadNow();
        ASSERT_NE(provider->show(), 0u);
        game.advance(5);
        if (back) game.pressBack();
        else game.tap(*clip()->find("Close"));
        game.advance(0.1);
        EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::Closed}));
        EXPECT_EQ(clip(), nullptr);
        game.advance(15);
        EXPECT_EQ(events.size(), 2u);
    }
}

TEST_F(LocalProvider, TheOfferIsAClickAndShowsTheNextTip) {
    make(quick());
    loadNow();
    provider->show();
    game.advance(0.5);
    auto tipText = [&] { return clip()->find("Tip")->getComponent<engine::Text>()->text; };
    std::string before = tipText();
    game.tap(*clip()->find("More"));
    EXPECT_NE(tipText(), before);
    EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::Clicked}));
}

TEST_F(LocalProvider, ASceneChangeDestroysTheScreenWithoutAClose) {
    make(quick());
    loadNow();
    provider->show();
    game.advance(2);
    game.loadScene("Other");
    game.frame();
    EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::ScreenDestroyed}));
    EXPECT_EQ(clip(), nullptr);
    EXPECT_EQ(SponsorClip::Inst.get(), nullptr);
}

TEST_F(LocalProvider, APauseHoldsTheClipAndItsEvents) {
    make(quick());
    loadNow();
    provider->show();
    game.advance(14.9);
    game.engine().setPaused(true);
    game.advance(5);
    EXPECT_EQ(events, std::vector<Kind>{Kind::Shown});
    game.engine().setPaused(false);
    game.advance(0.2);
    EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::Completed}));
}

TEST_F(LocalProvider, ShowingWithNothingLoadedFailsOnALaterFrame) {
    make(quick());
    EXPECT_EQ(provider->show(), 0u);
    EXPECT_TRUE(events.empty());
    game.frame();
    EXPECT_EQ(events, std::vector<Kind>{Kind::ShowFailed});
    EXPECT_EQ(clip(), nullptr);
}

TEST_F(LocalProvider, TheMediationServiceKeepsItsOwnCache) {
    make(quick(1.0, true));
    game.advance(1.1);
    EXPECT_TRUE(provider->isReady());  // loaded at start without being asked
    events.clear();
    provider->show();
    game.advance(1.5);
    // It reloads while the video plays, but is not ready while one is on screen.
    EXPECT_FALSE(provider->isReady());
    game.tap(*clip()->find("Close"));
    game.frame();
    EXPECT_TRUE(provider->isReady());
    EXPECT_EQ(events, (std::vector<Kind>{Kind::Shown, Kind::Loaded, Kind::Closed}));
}

TEST_F(LocalProvider, TheMediationServiceRetriesAfterAFailure) {
    make(quick(0.0, true));
    game.advance(1.1);
    EXPECT_EQ(events, std::vector<Kind>{Kind::FailedToLoad});
    game.advance(11.1);
    EXPECT_EQ(events, (std::vector<Kind>{Kind::FailedToLoad, Kind::FailedToLoad}));
    EXPECT_FALSE(provider->isReady());
}

TEST_F(LocalProvider, OneClipAtATime) {
    make(quick());
    loadNow();
    engine::Node& other = game.persistentRoot().createChild("Other");
    auto& second = other.addComponent<LocalVideoProvider>("b", quick());
    std::vector<Kind> secondEvents;
    second.setListener([&](const VideoEvent& e) { secondEvents.push_back(e.kind); });
    second.load();
    game.advance(1.1);
    provider->show();
    EXPECT_EQ(second.show(), 0u);
    game.frame();
    EXPECT_EQ(secondEvents, (std::vector<Kind>{Kind::Loaded, Kind::ShowFailed}));
    EXPECT_TRUE(second.isReady());  // its video stays for later
}

}  // namespace
