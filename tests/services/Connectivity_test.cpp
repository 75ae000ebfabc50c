// The connectivity probe loop and the analytics sender.
#include <memory>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/AnalyticsInit.h"
#include "services/NetworkCheck.h"
#include "state/GS.h"
#include "support/ScopedSettings.h"
#include "support/TestGame.h"

namespace {

constexpr const char* kProbe = "http://127.0.0.1:9/";
const std::string kCheck = std::string(kProbe) + "check";

class ProbeTest : public ::testing::Test {
protected:
    ScopedSettings settings{{{"probe.url", "http://127.0.0.1:9"}}};
    TestGame game{7};
    NetworkCheck* probe = nullptr;

    void SetUp() override {
        probe = &NetworkCheck::ensure();
        game.frame();  // start(): the loop begins with its 2 s wait
    }
    // Runs to just after the verdict on probe number `n` (1-based) of 2 s windows; probe n + 1
    // starts at that same moment.
    void runThroughProbe(int n) { game.advance(2.0 + 2.0 * n + 0.2 - game.now()); }
    size_t probesSent() {
        size_t k = 0;
        for (const auto& r : game.http().requests) k += r.url == kCheck && r.method == "GET";
        return k;
    }
};

TEST_F(ProbeTest, ThreeMissesInARowStopTheNetworkTwoDoNot) {
    EXPECT_EQ(NetworkCheck::Speed, 1);
    runThroughProbe(2);
    EXPECT_EQ(probesSent(), 3u);
    EXPECT_EQ(probe->MissCounter, 2);
    EXPECT_EQ(NetworkCheck::Speed, 1);
    EXPECT_EQ(NetworkCheck::RespTime, 100);
    runThroughProbe(3);
    EXPECT_EQ(probe->MissCounter, 3);
    EXPECT_EQ(NetworkCheck::Speed, 0);

    game.http().script(kCheck, {200, "", "ok"});  // from probe 5 on (4 was already answered)
    runThroughProbe(5);
    EXPECT_TRUE(probe->isPongReceived);
    EXPECT_EQ(NetworkCheck::Speed, 1);
    EXPECT_EQ(probe->MissCounter, 0);
    EXPECT_EQ(NetworkCheck::RespTime, 0);
}

TEST_F(ProbeTest, WithoutReachabilityTheLoopOnlyWaits) {
    runThroughProbe(3);
    ASSERT_EQ(NetworkCheck::Speed, 0);
    game.platform().networkReachable = false;
    game.advance(2);  // the probe under way ends
    const size_t sent = probesSent();
    const int missed = probe->MissCounter;
    game.advance(12);
    EXPECT_EQ(probesSent(), sent);
    EXPECT_EQ(NetworkCheck::Speed, 0);
    EXPECT_EQ(probe->MissCounter, missed);
}

TEST_F(ProbeTest, ALateAnswerCountsForNothingAndNoProbeOverlapsAnother) {
    game.http().script(kCheck, {200, "", "ok"});
    game.http().autoDeliver = false;  // the answer hangs
    runThroughProbe(3);
    EXPECT_EQ(probesSent(), 1u);  // the first is still in flight: no second request
    EXPECT_TRUE(probe->probeInFlight());
    EXPECT_EQ(NetworkCheck::Speed, 0);
    game.http().deliverAll();     // the first probe's answer, far too late
    EXPECT_FALSE(probe->isPongReceived);
    EXPECT_FALSE(probe->probeInFlight());
    game.http().autoDeliver = true;
    runThroughProbe(5);  // probe 4 had no request of its own; 5 asks again and is answered
    EXPECT_EQ(probesSent(), 3u);  // 5's, and 6's just begun
    EXPECT_EQ(NetworkCheck::Speed, 1);
}

TEST_F(ProbeTest, ARobotSceneGivesEachProbeThreeSeconds) {
    for (bool robot : {false, true}) {
        SCOPED_TRACE(robot);
        NetworkCheck::Speed = 1;
        probe->MissCounter = 0;
        probe->is_Robot = robot;
        game.http().script(kCheck, {200, "", "ok"});
        game.http().autoDeliver = false;
        const size_t sent = probesSent();
        ASSERT_TRUE(game.runUntil([&] { return probesSent() > sent; }, 4));
        game.advance(2.5);  // past a 2 s window, inside a 3 s one
        game.http().deliverAll();
        game.advance(robot ? 0.6 : 0.01);
        EXPECT_EQ(probe->MissCounter, robot ? 0 : 1);
        game.http().autoDeliver = true;
        game.advance(3.5);  // let the round that started meanwhile end
    }
}

class AnalyticsTest : public ::testing::Test {
protected:
    TestGame game{7};
    engine::FakeAnalytics& sink = game.analytics();
};

TEST_F(AnalyticsTest, AReadySinkIsInitialisedWithTheSessionSettings) {
    auto& a = AnalyticsInit::ensure();
    EXPECT_EQ(sink.dependencyChecks, 1);
    EXPECT_TRUE(a.isInitialised());
    EXPECT_TRUE(sink.collectionEnabled);
    EXPECT_EQ(sink.userProperties, (std::vector<std::pair<std::string, std::string>>{{"sign_up_method", "Google"}}));
    EXPECT_EQ(sink.userId, "uber_user_510");
    EXPECT_EQ(sink.sessionMinimum, 10);
    EXPECT_EQ(sink.sessionTimeout, 1800);
}

TEST_F(AnalyticsTest, EventsCarryNoParametersOrTheirPayloadAsTheSingleDataParameter) {
    AnalyticsInit::ensure();
    GS::FabricCustomeEvents("RateUs");
    GS::FabricCustomeEvents("Odd", nullptr);
    GS::FabricCustomeEvents("Offers", {{"id", 7}, {"name", "b\"x"}});
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_TRUE(sink.events[0].params.empty());
    EXPECT_TRUE(sink.events[1].params.empty());
    EXPECT_EQ(sink.events[2].params, (engine::EventParams{{"data", R"({"id":7,"name":"b\"x"})"}}));
    game.platform().networkReachable = false;
    GS::FabricCustomeEvents("Offline");
    EXPECT_EQ(sink.events.size(), 3u);
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreDroppedNotDelayed) {
    GS::FabricCustomeEvents("TooEarly");
    AnalyticsInit::ensure();
    game.advance(1);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(AnalyticsTest, AnUnavailableSinkIsReportedAndGetsNoEvents) {
    auto previous = engine::log::logger();
    auto lines = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    engine::log::setLogger(std::make_shared<spdlog::logger>("test", lines));
    sink.dependencyStatus = "cannot append to /nowhere/analytics.jsonl";
    auto& a = AnalyticsInit::ensure();
    GS::FabricCustomeEvents("Classic");
    engine::log::setLogger(previous);
    EXPECT_FALSE(a.isInitialised());
    EXPECT_EQ(a.dependencyStatus(), sink.dependencyStatus);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(sink.userId.empty());
    ASSERT_FALSE(lines->last_formatted().empty());
    EXPECT_NE(lines->last_formatted().back().find("cannot append to /nowhere"), std::string::npos);
}

}  // namespace
