// The engine's clock options: the animation speed runs every wait, call and tween faster or
// slower; reduced motion keeps moves short and still.
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

TEST(Speed, WaitsCallsAndTweensOnBothClocksRunAtTheSpeed) {
    struct Waits : Component {
        double realDone = -1, gameDone = -1, calledAt = -1;
        double* wall = nullptr;
        void start() override {
            startCoroutine(run());
            invoke(1.0, [this] { calledAt = *wall; }, "Call", Clock::Real);
        }
        Task run() {
            co_await wait(1.0);
            realDone = *wall;
            co_await waitGame(1.0);
            gameDone = *wall;
        }
    };
    for (double speed : {0.5, 2.0, 3.0}) {
        SCOPED_TRACE(speed);
        TestGame g;
        g.engine().setSpeed(speed);
        double wall = 0;
        auto& w = g.sceneRoot().addComponent<Waits>();
        w.wall = &wall;
        Node& n = g.sceneRoot().createChild("n");
        bool moved = false;
        tween::moveLocal(n, {10, 0, 0}, 1.0).setOnComplete([&] { moved = true; });
        for (int i = 0; i < 60 * 5 && w.gameDone < 0; ++i) {
            g.frame();
            wall = g.now();
        }
        const double step = 1.0 / 60;
        EXPECT_NEAR(w.realDone, 1.0 / speed, 2 * step);
        EXPECT_NEAR(w.calledAt, 1.0 / speed, 2 * step);
        EXPECT_NEAR(w.gameDone, 2.0 / speed, 3 * step);
        EXPECT_TRUE(moved);
        EXPECT_NEAR(g.engine().time().wallTime, g.now(), 1e-9);  // the wall clock keeps its pace
    }
}

TEST(Speed, TheJumpClockLandsOnDeadlinesAtAnySpeed) {
    TestGame g;
    g.engine().setSpeed(1.5);
    Node& n = g.sceneRoot().createChild("n");
    bool done = false;
    tween::moveLocal(n, {10, 0, 0}, 3.0).setOnComplete([&] { done = true; });
    g.jump(2.0 + 1e-6);
    EXPECT_TRUE(done);
    EXPECT_EQ(n.localPosition().x, 10);
}

TEST(ReducedMotion, MovesLastAtMostTheCapAndDoNotLoopFadesKeepTheirTime) {
    TestGame g;
    g.engine().setReducedMotion(true);
    EXPECT_TRUE(g.engine().reducedMotion());
    Node& flying = g.sceneRoot().createChild("flying");
    Node& pulsing = g.sceneRoot().createChild("pulsing");
    Node& fading = g.sceneRoot().createChild("fading");
    const Tween& fly = tween::moveLocal(flying, {300, 0, 0}, 1.2);
    tween::scale(pulsing, {1.5f, 1.5f, 1.5f}, 0.5).setLoopPingPong(-1);
    float alpha = 0;
    tween::value(fading, 0, 1, 0.6, [&](float v) { alpha = v; });
    EXPECT_EQ(fly.duration(), Engine::kReducedMoveSeconds);
    g.advance(Engine::kReducedMoveSeconds + 0.02);
    EXPECT_EQ(flying.localPosition().x, 300);
    EXPECT_EQ(pulsing.localScale().x, 1.5f);
    EXPECT_LT(alpha, 1.0f);  // a fade is not a move
    g.advance(1.0);
    EXPECT_EQ(pulsing.localScale().x, 1.5f);  // stays still instead of pulsing
    EXPECT_FALSE(tween::isTweening(pulsing));
    EXPECT_EQ(alpha, 1.0f);
    // Off again: moves take their own time.
    g.engine().setReducedMotion(false);
    EXPECT_EQ(tween::moveLocal(flying, {0, 0, 0}, 1.2).duration(), 1.2);
}

TEST(ReducedMotion, AFlightFadesOutWhereItLandsInsteadOfTravelling) {
    TestGame g;
    Node& chip = g.sceneRoot().createChild("chip");
    Node& coin = g.sceneRoot().createChild("coin");
    // Without the option a flight travels and fades nothing.
    tween::moveLocal(chip, {200, 0, 0}, 1.0).setEase(Ease::Linear).setFlight();
    g.advance(0.5);
    EXPECT_NEAR(chip.localPosition().x, 100, 5);
    EXPECT_EQ(chip.getComponent<CanvasGroup>(), nullptr);
    g.advance(0.6);

    g.engine().setReducedMotion(true);
    bool landed = false;
    tween::movePath(coin, {{0, 0, 0}, {50, 80, 0}, {300, 10, 0}}, 2.0, true).setEase(Ease::Linear).setFlight().setOnComplete([&] {
        landed = true;
    });
    g.frame();
    g.frame();
    EXPECT_EQ(coin.localPosition(), Vec3(300, 10, 0));  // at its landing place from the start
    auto* fade = coin.getComponent<CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    EXPECT_GT(fade->alpha, 0.3f);
    EXPECT_LT(fade->alpha, 1.0f);
    g.advance(Engine::kReducedMoveSeconds);
    EXPECT_TRUE(landed);
    EXPECT_EQ(fade->alpha, 0.0f);
    EXPECT_EQ(coin.localPosition(), Vec3(300, 10, 0));
}

}  // namespace
