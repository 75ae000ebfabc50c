#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

// Timed logic of the kinds the game uses: real and game waits, delayed and repeating calls,
// a tween with a completion, a time-scale change and nested sequences.
struct Dealer : Component {
    std::vector<std::string> events;
    int ticks = 0;
    float lastValue = 0;

    void start() override {
        startCoroutine(deal());
        invokeRepeating(0.7, 1.3, [this] { ++ticks; }, "tick");
        invoke(2.25, [this] { events.push_back("timer"); }, "once", Clock::Real);
    }
    Task card(int i) {
        co_await waitGame(0.35);
        events.push_back("card" + std::to_string(i));
    }
    Task deal() {
        for (int i = 0; i < 5; ++i) co_await card(i);
        app().setTimeScale(0.5);
        co_await waitGame(1.0);  // two real seconds
        events.push_back("slow");
        app().setTimeScale(1);
        tween::value(node(), 0, 10, 0.8, [this](float v) { lastValue = v; }).setOnComplete([this] {
            events.push_back("tweened");
        });
        co_await wait(1.0);
        events.push_back("done");
        cancelInvoke("tick");
    }
};

struct Outcome {
    std::vector<std::string> events;
    int ticks;
    float value;
    uint64_t frames;
};

Outcome play(bool jumping) {
    TestGame game;
    auto& d = game.sceneRoot().createChild("dealer").addComponent<Dealer>();
    if (jumping) game.jump(10.0);
    else game.advance(10.0);
    return {d.events, d.ticks, d.lastValue, game.runner().frames()};
}

TEST(JumpClock, ReachesTheSameStateAsFixedFrames) {
    Outcome fixed = play(false);
    Outcome jumped = play(true);
    EXPECT_EQ(jumped.events, fixed.events);
    EXPECT_EQ(jumped.events, (std::vector<std::string>{"card0", "card1", "card2", "card3", "card4", "timer",
                                                       "slow", "tweened", "done"}));
    EXPECT_EQ(jumped.ticks, fixed.ticks);
    EXPECT_EQ(jumped.value, 10);
    EXPECT_EQ(fixed.value, 10);
    EXPECT_LT(jumped.frames * 10, fixed.frames);  // and needs far fewer frames for it
}

TEST(JumpClock, NextDeadlineNamesTheEarliestPendingEvent) {
    TestGame game;
    auto& c = game.sceneRoot().createChild("c").addComponent<Component>();
    game.frame();
    EXPECT_EQ(game.engine().nextDeadline(), std::numeric_limits<double>::infinity());
    c.invoke(3.0, [] {});
    c.invoke(1.5, [] {}, "real", Clock::Real);
    EXPECT_NEAR(game.engine().nextDeadline(), 1.5, 1e-9);
    game.engine().setTimeScale(4);  // the game-time call is now 0.75 real seconds away
    EXPECT_NEAR(game.engine().nextDeadline(), 0.75, 1e-9);
    tween::value(c.node(), 0, 1, 0.5, nullptr).setDelay(0.1).setIgnoreTimeScale();
    EXPECT_NEAR(game.engine().nextDeadline(), 0.6, 1e-9);
    c.node().destroy();
    game.frame();
    EXPECT_EQ(game.engine().nextDeadline(), std::numeric_limits<double>::infinity());
}

TEST(JumpClock, WorkForTheNextFrameMeansNoJump) {
    struct Framer : Component {
        Task run() {
            for (;;) co_await nextFrame();
        }
    };
    TestGame game;
    auto& f = game.sceneRoot().createChild("f").addComponent<Framer>();
    EXPECT_EQ(game.engine().nextDeadline(), 0);  // start() is due
    game.frame();
    f.startCoroutine(f.run());
    EXPECT_EQ(game.engine().nextDeadline(), 0);
    game.engine().scenes().registerScene("S", [](Node&) {});
    f.stopAllCoroutines();
    EXPECT_EQ(game.engine().nextDeadline(), std::numeric_limits<double>::infinity());
    game.engine().scenes().loadScene("S");
    EXPECT_EQ(game.engine().nextDeadline(), 0);
}

TEST(JumpClock, PhysicsStepsKeepTheirCountWhenTheClockJumps) {
    struct Body : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    for (bool jumping : {false, true}) {
        TestGame game;
        auto& b = game.sceneRoot().createChild("b").addComponent<Body>();
        auto& timer = game.sceneRoot().createChild("t").addComponent<Component>();
        timer.invoke(3.0, [] {});
        game.frame();
        int before = b.steps;
        if (jumping) game.jump(5.0);
        else game.advance(5.0);
        EXPECT_NEAR(b.steps - before, 250, 1) << (jumping ? "jumping" : "fixed frames");
    }
}

// While nothing listens, the fixed grid keeps its phase, whether the time passed in frames shorter
// than a step or in long ones: the first step after a body arrives comes when the grid says.
TEST(JumpClock, TheFixedGridKeepsItsPhaseWhileNobodyListens) {
    struct Body : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    struct Case {
        const char* what;
        double idleFrame;  // seconds per idle frame
        int idleFrames;
        int wantFrame;  // the 0.004 s frame after the body arrives that brings its first step
    };
    const std::vector<Case> cases = {
        {"2.5 steps in short frames", 0.005, 10, 3},
        {"2.5 steps in one frame", 0.05, 1, 3},
        {"1.75 steps in short frames", 0.005, 7, 2},
        {"1.75 steps in one frame", 0.035, 1, 2},
        {"whole steps in short frames", 0.01, 4, 5},
        {"whole steps in one frame", 0.04, 1, 5},
        {"many steps in one long frame", 10.01, 1, 3},
    };
    for (const Case& c : cases) {
        TestGame game;
        engine::Engine& e = game.engine();
        e.step(0.01);
        e.step(0.01);  // one whole step to settle: nothing listens from here on
        for (int i = 0; i < c.idleFrames; ++i) e.step(c.idleFrame);
        auto& body = game.sceneRoot().createChild("body").addComponent<Body>();
        int frame = 0;
        while (body.steps == 0 && frame < 20) {
            e.step(0.004);
            ++frame;
        }
        EXPECT_EQ(frame, c.wantFrame) << c.what;
    }
}

TEST(JumpClock, RunUntilStopsWhenThePredicateHolds) {
    TestGame game;
    auto& c = game.sceneRoot().createChild("c").addComponent<Component>();
    bool fired = false;
    c.invoke(42.0, [&] { fired = true; });
    EXPECT_TRUE(game.runUntil([&] { return fired; }, 100.0, true));
    EXPECT_NEAR(game.now(), 42.0, 1e-6);
    EXPECT_FALSE(game.runUntil([] { return false; }, 5.0, true));
    EXPECT_NEAR(game.now(), 47.0, 1e-6);
}

}  // namespace
