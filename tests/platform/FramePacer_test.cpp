// The window loop's pacing on a virtual clock: frames per second follow the display's refresh
// whatever the renderer reports, long frames do not cause catch-up bursts, and an unchanged screen
// sleeps in the event queue.
#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"

namespace {

using platform::FramePacer;

struct LoopRun {
    int iterations = 0;
    int queueWaits = 0;
};

// Runs the loop for `seconds` of virtual time; each iteration costs `work` seconds and reports a
// drawn frame while `changing` holds.
template <class Changing>
LoopRun loop(FramePacer& pacer, double seconds, double work, Changing changing, double deadline = 1e9) {
    LoopRun r;
    double now = 0;
    while (now < seconds) {
        now += work;
        FramePacer::Frame f;
        f.now = now;
        f.drew = changing(now);
        f.deadline = deadline;
        FramePacer::Plan p = pacer.next(f);
        now += p.wait;
        r.iterations += 1;
        r.queueWaits += p.inEventQueue ? 1 : 0;
    }
    return r;
}

auto always = [](double) { return true; };
auto never = [](double) { return false; };

}  // namespace

TEST(FramePacer, UnknownRefreshPacesAtSixty) {
    EXPECT_DOUBLE_EQ(FramePacer::periodFor(0), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::periodFor(-5), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::periodFor(1000), 1.0 / 240);
    EXPECT_DOUBLE_EQ(FramePacer::periodFor(5), 1.0 / 24);
}

TEST(FramePacer, AnimatingScreenRunsAtTheRefreshRateForAnyFrameCost) {
    struct Case { int hz; double work; int expected; };
    for (Case c : {Case{0, 0.0005, 60}, Case{60, 0.004, 60}, Case{144, 0.001, 144}, Case{30, 0.0, 30}}) {
        FramePacer pacer(c.hz);
        LoopRun r = loop(pacer, 10.0, c.work, always);
        EXPECT_NEAR(r.iterations / 10.0, c.expected, 1) << c.hz << " Hz, " << c.work * 1000 << " ms a frame";
        EXPECT_EQ(r.queueWaits, 0);
    }
}

TEST(FramePacer, SlowFramesRunBackToBackWithoutBursts) {
    FramePacer pacer(60);
    // 25 ms frames cannot keep 60 Hz: the loop runs flat out at 40 per second and never faster.
    LoopRun r = loop(pacer, 10.0, 0.025, always);
    EXPECT_NEAR(r.iterations / 10.0, 40, 1);

    // One long stall (0.3 s) is followed by the normal cadence, not a rush of catch-up frames.
    FramePacer p2(60);
    double now = 0;
    for (int i = 0; i < 200; ++i) {
        now += i == 50 ? 0.3 : 0.001;
        FramePacer::Plan plan = p2.next({now, true, false, 1e9, false});
        if (i > 50) {
            EXPECT_GT(plan.wait, 0.01) << "frame " << i << " rushed after the stall";
        }
        now += plan.wait;
    }
}

TEST(FramePacer, UnchangedScreenDrawsFarLessOften) {
    FramePacer pacer(60);
    LoopRun r = loop(pacer, 10.0, 0.0005, never);
    // After half a second of unchanged frames the loop waits up to 0.1 s in the event queue: about
    // 30 iterations at the cadence, then ten a second (against 600 at the cadence).
    EXPECT_LT(r.iterations, 130);
    EXPECT_GT(r.queueWaits, 90);
}

TEST(FramePacer, IdleWaitEndsAtTheEnginesNextDeadline) {
    FramePacer pacer(60);
    FramePacer::Plan p;
    for (int i = 0; i <= FramePacer::kIdleAfterFrames + 1; ++i) p = pacer.next({i / 60.0, false, false, 0.05, false});
    EXPECT_TRUE(p.inEventQueue);
    EXPECT_DOUBLE_EQ(p.wait, 0.05);
    // A near deadline or a busy overlay keeps the frame cadence.
    EXPECT_FALSE(pacer.next({1, false, false, 0.02, false}).inEventQueue);
    EXPECT_FALSE(pacer.next({1.1, false, false, 1.0, true}).inEventQueue);
}

TEST(FramePacer, PausedGameWaitsLongAndWakesToTheCadence) {
    FramePacer pacer(60);
    FramePacer::Plan p = pacer.next({0, true, true, 1e9, false});
    EXPECT_TRUE(p.inEventQueue);
    EXPECT_DOUBLE_EQ(p.wait, FramePacer::kPausedWait);
    // The first frame after the pause is one period after it, not a burst to make up the pause.
    p = pacer.next({5, true, false, 1e9, false});
    EXPECT_FALSE(p.inEventQueue);
    EXPECT_NEAR(p.wait, 1.0 / 60, 1e-9);
}
