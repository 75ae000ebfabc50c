#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

// Sets a flag when destroyed: shows whether a coroutine frame was really released.
struct FrameGuard {
    bool* released;
    explicit FrameGuard(bool* r) : released(r) {}
    ~FrameGuard() { *released = true; }
};

struct Seq : Component {
    std::vector<std::string> log;
    double stamp(TestGame& g) const { return g.now(); }

    Task realThenGame(std::vector<double>* at, TestGame* g) {
        co_await wait(1.0);
        at->push_back(g->now());
        co_await waitGame(1.0);
        at->push_back(g->now());
    }
    Task child(int n) {
        log.push_back("child" + std::to_string(n) + ":in");
        co_await nextFrame();
        log.push_back("child" + std::to_string(n) + ":out");
    }
    Task parent() {
        log.push_back("parent:in");
        co_await child(1);
        co_await child(2);
        log.push_back("parent:out");
    }
    Task guarded(bool* released, int* steps) {
        FrameGuard guard(released);
        for (;;) {
            co_await wait(0.1);
            ++*steps;
        }
    }
    Task nestedGuarded(bool* released, int* steps) {
        co_await guarded(released, steps);
    }
    Task zeroWait(int* steps) {
        co_await wait(0.0);
        ++*steps;
    }
    Task destroysItself(int* after) {
        co_await wait(0.1);
        node().destroy();
        co_await wait(0.1);
        ++*after;
    }
    Task physics(int* steps) {
        for (;;) {
            co_await nextPhysicsStep();
            ++*steps;
        }
    }
};

TEST(Scheduler, RealWaitsIgnoreTheTimeScaleGameWaitsFollowIt) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    std::vector<double> at;
    game.engine().setTimeScale(0.5);
    s.startCoroutine(s.realThenGame(&at, &game));
    game.advance(4.0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 1.5 / 60);  // one real second
    EXPECT_NEAR(at[1], 3.0, 1.5 / 60);  // one game second at half speed = two real seconds
}

TEST(Scheduler, GameWaitsStandStillAtTimeScaleZero) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    int fired = 0;
    s.invoke(0.5, [&] { ++fired; });
    s.invoke(0.5, [&] { ++fired; }, "real", Clock::Real);
    game.engine().setTimeScale(0);
    game.advance(2.0);
    EXPECT_EQ(fired, 1);  // only the real-time call
    game.engine().setTimeScale(1);
    game.advance(0.6);
    EXPECT_EQ(fired, 2);
}

TEST(Scheduler, PauseStopsBothClocks) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    int fired = 0;
    s.invoke(0.5, [&] { ++fired; }, "real", Clock::Real);
    game.engine().setPaused(true);
    game.advance(2.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(game.engine().time().realTime, 0.0);
    game.engine().setPaused(false);
    game.advance(0.6);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, NestedTasksRunAsStepsOfTheirParent) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    s.startCoroutine(s.parent());
    EXPECT_EQ(s.log, (std::vector<std::string>{"parent:in", "child1:in"}));
    game.frame();
    EXPECT_EQ(s.log, (std::vector<std::string>{"parent:in", "child1:in", "child1:out", "child2:in"}));
    game.frame();
    EXPECT_EQ(s.log.back(), "parent:out");
    EXPECT_EQ(game.engine().scheduler().sequenceCount(), 0u);
}

TEST(Scheduler, ZeroWaitStillYieldsAFrame) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    int steps = 0;
    s.startCoroutine(s.zeroWait(&steps));
    EXPECT_EQ(steps, 0);
    game.frame();
    EXPECT_EQ(steps, 1);
}

// Destroying the owner (or its node, or an ancestor) frees the coroutine frames, nested ones
// included, and nothing of theirs runs again.
TEST(Scheduler, DestroyedOwnersSequencesAndCallsNeverRunAgain) {
    enum class Kill { Component, Node, Ancestor, Stop };
    for (Kill kill : {Kill::Component, Kill::Node, Kill::Ancestor, Kill::Stop}) {
        TestGame game;
        Node& parent = game.sceneRoot().createChild("parent");
        Node& n = parent.createChild("n");
        auto& s = n.addComponent<Seq>();
        bool released = false, releasedNested = false;
        int steps = 0, nestedSteps = 0, calls = 0, repeats = 0;
        CoroutineId id = s.startCoroutine(s.guarded(&released, &steps));
        s.startCoroutine(s.nestedGuarded(&releasedNested, &nestedSteps));
        s.invoke(0.35, [&] { ++calls; });
        s.invokeRepeating(0.05, 0.1, [&] { ++repeats; });
        game.advance(0.25);
        ASSERT_EQ(steps, 2);
        ASSERT_EQ(nestedSteps, 2);
        int repeatsBefore = repeats;
        switch (kill) {
            case Kill::Component: s.destroy(); break;
            case Kill::Node: n.destroy(); break;
            case Kill::Ancestor: parent.destroy(); break;
            case Kill::Stop:
                s.stopAllCoroutines();
                s.cancelInvoke();
                break;
        }
        if (kill != Kill::Stop) {
            EXPECT_TRUE(released);  // frames go at once, not at the end of the frame
            EXPECT_TRUE(releasedNested);
        }
        game.advance(1.0);
        EXPECT_TRUE(released);
        EXPECT_TRUE(releasedNested);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(nestedSteps, 2);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(repeats, repeatsBefore);
        EXPECT_FALSE(game.engine().scheduler().isRunning(id));
        EXPECT_EQ(game.engine().scheduler().sequenceCount(), 0u);
        EXPECT_EQ(game.engine().scheduler().timerCount(), 0u);
    }
}

TEST(Scheduler, AmongManyOwnersStoppingOneLeavesTheOthersRunning) {
    constexpr int kOwners = 3000;  // more owners than the scheduler's owner index has slots
    // Made before the game: the sequences still alive write here when the game ends.
    std::vector<int> steps(kOwners), calls(kOwners);
    auto released = std::make_unique<bool[]>(kOwners);
    int again = 0;
    bool releasedAgain = false;
    TestGame game;
    std::vector<Seq*> seqs;
    for (int i = 0; i < kOwners; ++i) {
        auto& s = game.sceneRoot().createChild("n").addComponent<Seq>();
        s.startCoroutine(s.guarded(&released[i], &steps[i]));
        s.invokeRepeating(0.05, 0.1, [&calls, i] { ++calls[i]; }, "tick");
        seqs.push_back(&s);
    }
    game.advance(0.25);
    const int stepsBefore = steps[1], callsBefore = calls[1];
    for (int i = 0; i < kOwners; i += 3) {
        seqs[i]->stopAllCoroutines();
        seqs[i]->cancelInvoke();
    }
    game.advance(0.5);
    ASSERT_GT(steps[1], stepsBefore);
    ASSERT_GT(calls[1], callsBefore);
    for (int i = 0; i < kOwners; ++i) {
        const bool stopped = i % 3 == 0;
        EXPECT_EQ(steps[i], stopped ? stepsBefore : steps[1]) << "owner " << i;
        EXPECT_EQ(calls[i], stopped ? callsBefore : calls[1]) << "owner " << i;
        EXPECT_EQ(released[i], stopped) << "owner " << i;
        EXPECT_EQ(seqs[i]->isInvoking("tick"), !stopped) << "owner " << i;
    }
    // An owner whose records were all dropped starts afresh.
    seqs[0]->startCoroutine(seqs[0]->guarded(&releasedAgain, &again));
    game.advance(0.25);
    EXPECT_EQ(again, 2);
    seqs[0]->stopAllCoroutines();
    EXPECT_TRUE(releasedAgain);
    EXPECT_EQ(game.engine().scheduler().sequenceCount(), static_cast<size_t>(kOwners - kOwners / 3));
}

TEST(Scheduler, ASequenceMayDestroyItsOwnNode) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    auto& s = n.addComponent<Seq>();
    int after = 0;
    auto ref = n.ref();
    s.startCoroutine(s.destroysItself(&after));
    game.advance(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(game.sceneRoot().childCount(), 0u);
}

TEST(Scheduler, DelayedCallsFireInDeadlineOrderAndRepeat) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    std::vector<std::string> order;
    s.invoke(0.30, [&] { order.push_back("b"); });
    s.invoke(0.10, [&] { order.push_back("a"); });
    s.invokeRepeating(0.2, 0.25, [&] { order.push_back("r"); }, "tick");
    EXPECT_TRUE(s.isInvoking("tick"));
    game.advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "r", "b", "r"}));
    s.cancelInvoke("tick");
    EXPECT_FALSE(s.isInvoking("tick"));
    game.advance(1.0);
    EXPECT_EQ(order.size(), 4u);
}

TEST(Scheduler, RepeatsCatchUpWhenAFrameSpansSeveralPeriods) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    int ticks = 0;
    s.invokeRepeating(0.1, 0.1, [&] { ++ticks; });
    game.engine().step(1.0);
    EXPECT_EQ(ticks, 10);
}

TEST(Scheduler, PhysicsStepsRunEveryFiftiethOfAGameSecond) {
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    int steps = 0;
    s.startCoroutine(s.physics(&steps));
    game.advance(1.0);
    EXPECT_NEAR(steps, 50, 1);
    game.engine().setTimeScale(2);
    steps = 0;
    game.advance(1.0);
    EXPECT_NEAR(steps, 100, 1);
}

TEST(Scheduler, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    struct Waiter : Component {
        bool flag = false;
        int done = 0;
        Task run() {
            co_await waitUntil([this] { return flag; });
            ++done;
        }
    };
    TestGame game;
    auto& w = game.sceneRoot().createChild("w").addComponent<Waiter>();
    w.startCoroutine(w.run());
    game.advance(0.5);
    EXPECT_EQ(w.done, 0);
    w.flag = true;
    game.frame();
    EXPECT_EQ(w.done, 1);
}

// Everything due in one frame runs in one fixed order: updates, next-frame waits, conditions,
// then timed waits and delayed calls of both clocks by deadline (a tie goes to the real clock,
// then to the earlier registration), then tween steps in the order the tweens were made, and
// last the completions. A tween made by a delayed call steps in the same frame.
TEST(Scheduler, OneFrameRunsItsWorkInAFixedOrder) {
    struct Logger : Component {
        std::vector<std::string> log;
        bool armed = false;
        bool flag = false;
        void update() override {
            if (armed) log.push_back("update");
        }
        Task afterFrame() {
            co_await nextFrame();
            log.push_back("nextFrame");
        }
        Task until() {
            co_await waitUntil([this] { return flag; });
            log.push_back("until");
        }
        Task real(double s, std::string tag) {
            co_await wait(s);
            log.push_back(tag);
        }
        Task game(double s, std::string tag) {
            co_await waitGame(s);
            log.push_back(tag);
        }
        void valueTween(const char* tag, double seconds) {
            const std::string name = tag;
            tween::value(node(), 0, 1, seconds, [this, name](float) { log.push_back(name + ".update"); })
                .setOnComplete([this, name] { log.push_back(name + ".done"); });
        }
    };
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Logger>();
    game.frame();
    s.invoke(0.3, [&] { s.log.push_back("call.3"); });
    s.startCoroutine(s.real(0.3, "real.3"));
    s.startCoroutine(s.game(0.1, "game.1"));
    s.invoke(0.2, [&] {
        s.log.push_back("call.2");
        s.valueTween("C", 0.1);
    }, {}, Clock::Real);
    s.startCoroutine(s.game(0.3, "game.3"));
    s.startCoroutine(s.until());
    s.startCoroutine(s.afterFrame());
    s.valueTween("A", 0.25);
    s.valueTween("B", 0.5);
    s.flag = true;
    s.armed = true;
    game.engine().step(1.0);
    EXPECT_EQ(s.log, (std::vector<std::string>{"update", "nextFrame", "until", "game.1", "call.2", "real.3", "call.3",
                                               "game.3", "A.update", "B.update", "C.update", "A.done", "B.done",
                                               "C.done"}));
}

// Records of stopped sequences and cancelled calls are used again: what the old ones still had
// queued must not wake the new ones early.
TEST(Scheduler, WhatAStoppedOneQueuedNeverWakesTheOneAfterIt) {
    struct Late : Component {
        Task soon(int* n) {
            co_await wait(0.1);
            ++*n;
        }
        Task late(int* n) {
            co_await wait(1.0);
            ++*n;
        }
    };
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Late>();
    int soon = 0, late = 0, soonCalls = 0, lateCalls = 0;
    s.stopCoroutine(s.startCoroutine(s.soon(&soon)));
    s.startCoroutine(s.late(&late));
    s.cancelInvoke(s.invoke(0.1, [&] { ++soonCalls; }));
    s.invoke(1.0, [&] { ++lateCalls; });
    game.advance(0.5);
    EXPECT_EQ(soon + late + soonCalls + lateCalls, 0);
    game.advance(0.6);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(lateCalls, 1);
    EXPECT_EQ(soon + soonCalls, 0);
}

// However many calls wait at once (a few, or enough that the queue changes its layout and back
// while they fire), they fire by deadline, a tie going to the earlier registration; calls made
// while others fire keep that order among themselves on the next frame.
TEST(Scheduler, ManyDelayedCallsFireByDeadlineThenRegistration) {
    for (int count : {5, 40, 300}) {
        SCOPED_TRACE(count);
        TestGame game;
        auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
        game.frame();
        struct Call {
            int deadline;  // hundredths of a second; many share one
            int index;
        };
        std::vector<Call> first, second;
        std::vector<int> fired;
        uint32_t x = 12345;
        auto draw = [&x] { return static_cast<int>((x = x * 1103515245u + 12345u) >> 16) % 97 + 1; };
        for (int i = 0; i < count; ++i) {
            const Call c{draw(), i};
            first.push_back(c);
            s.invoke(c.deadline / 100.0, [&, c] {
                fired.push_back(c.index);
                if (c.index % 3 == 0) {  // a call of its own, queued among the rest
                    const Call later{draw(), count + c.index};
                    second.push_back(later);
                    s.invoke(later.deadline / 100.0, [&fired, later] { fired.push_back(later.index); });
                }
            });
        }
        auto byDeadline = [](std::vector<Call> calls) {
            std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.deadline < b.deadline; });
            std::vector<int> order;
            for (const Call& c : calls) order.push_back(c.index);
            return order;
        };
        game.engine().step(1.0);  // every first call is due in this one frame
        EXPECT_EQ(fired, byDeadline(first));
        fired.clear();
        game.engine().step(1.0);
        EXPECT_EQ(fired, byDeadline(second));
    }
}

// When the event due next goes (its sequence stopped, its call cancelled, its owner destroyed),
// the next deadline at once names the one after it.
TEST(Scheduler, TheNextDeadlineSkipsAnEventThatWent) {
    struct Owner : Component {
        Task sleep(double s) { co_await wait(s); }
    };
    enum class Drop { StopIt, StopAll, CancelById, CancelByName, DestroyOwner };
    struct Case {
        bool sequence;  // the first event is a sequence's wait, else a delayed call
        Drop drop;
    };
    for (Case c : {Case{true, Drop::StopIt}, Case{true, Drop::StopAll}, Case{true, Drop::DestroyOwner},
                   Case{false, Drop::CancelById}, Case{false, Drop::CancelByName}, Case{false, Drop::DestroyOwner}}) {
        SCOPED_TRACE(testing::Message() << "sequence " << c.sequence << ", drop " << static_cast<int>(c.drop));
        TestGame game;
        auto& keep = game.sceneRoot().createChild("keep").addComponent<Owner>();
        auto& lose = game.sceneRoot().createChild("lose").addComponent<Owner>();
        game.frame();
        keep.startCoroutine(keep.sleep(2.0));
        const uint64_t id = c.sequence ? lose.startCoroutine(lose.sleep(1.0))
                                       : lose.invoke(1.0, [] {}, "first", Clock::Real);
        const Time& t = game.engine().time();
        auto next = [&] { return game.engine().scheduler().nextDeadline(t.realTime, t.gameTime, t.timeScale); };
        ASSERT_NEAR(next(), 1.0, 1e-9);
        switch (c.drop) {
            case Drop::StopIt: lose.stopCoroutine(id); break;
            case Drop::StopAll: lose.stopAllCoroutines(); break;
            case Drop::CancelById: lose.cancelInvoke(id); break;
            case Drop::CancelByName: lose.cancelInvoke("first"); break;
            case Drop::DestroyOwner: lose.destroy(); break;
        }
        EXPECT_NEAR(next(), 2.0, 1e-9);
    }
}

// Nor does an event that went before it could be queued: a wait made by a sequence stopped
// during the same resume, or a call made for the next frame and cancelled in this one.
TEST(Scheduler, TheNextDeadlineNeverNamesAnEventThatWentBeforeItWasQueued) {
    struct StopsItself : Component {
        CoroutineId self = 0;
        bool after = false;
        Task run() {
            co_await wait(0.1);
            stopCoroutine(self);
            co_await wait(0.5);
            after = true;
        }
    };
    constexpr double kNever = std::numeric_limits<double>::infinity();
    {
        TestGame game;
        auto& s = game.sceneRoot().createChild("s").addComponent<StopsItself>();
        game.frame();
        s.self = s.startCoroutine(s.run());
        game.engine().step(0.2);
        const Time& t = game.engine().time();
        EXPECT_EQ(game.engine().scheduler().nextDeadline(t.realTime, t.gameTime, t.timeScale), kNever);
        EXPECT_EQ(game.engine().scheduler().sequenceCount(), 0u);
        EXPECT_FALSE(s.after);
    }
    {
        TestGame game;
        auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
        game.frame();
        TimerId soon = 0;
        bool fired = false;
        // At 0.2 the first call makes one for the next frame (real clock, so it is taken first
        // among the events due then); the call due at 0.2 on the game clock cancels it.
        s.invoke(0.1, [&] { soon = s.invoke(0.0, [&] { fired = true; }, {}, Clock::Real); });
        s.invoke(0.2, [&] { s.cancelInvoke(soon); });
        game.engine().step(0.2);
        ASSERT_NE(soon, 0u);
        const Time& t = game.engine().time();
        EXPECT_EQ(game.engine().scheduler().nextDeadline(t.realTime, t.gameTime, t.timeScale), kNever);
        game.frame();
        EXPECT_FALSE(fired);
    }
}

// Ids keep naming the right sequence however many came and went before (records are reused and
// the index of them is compacted as they go).
TEST(Scheduler, IdsNameTheirOwnSequenceAfterManyCameAndWent) {
    // Made before the game: the sequences still alive write here when the game ends.
    std::vector<int> steps(400);
    auto released = std::make_unique<bool[]>(400);
    TestGame game;
    auto& s = game.sceneRoot().createChild("s").addComponent<Seq>();
    std::vector<CoroutineId> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(s.startCoroutine(s.guarded(&released[i], &steps[i])));
    for (int i = 0; i < 200; ++i)
        if (i % 4 != 0) s.stopCoroutine(ids[i]);
    for (int i = 200; i < 400; ++i) ids.push_back(s.startCoroutine(s.guarded(&released[i], &steps[i])));
    auto& sched = game.engine().scheduler();
    for (int i = 0; i < 400; ++i) EXPECT_EQ(sched.isRunning(ids[i]), i >= 200 || i % 4 == 0) << "sequence " << i;
    for (int i = 0; i < 400; i += 2) s.stopCoroutine(ids[i]);
    game.advance(0.15);
    for (int i = 0; i < 400; ++i) {
        const bool running = i % 2 == 1 && (i >= 200 || i % 4 == 0);
        EXPECT_EQ(sched.isRunning(ids[i]), running) << "sequence " << i;
        EXPECT_EQ(released[i], !running) << "sequence " << i;
        EXPECT_EQ(steps[i], running ? 1 : 0) << "sequence " << i;
    }
    EXPECT_EQ(sched.sequenceCount(), 100u);
}

}  // namespace
