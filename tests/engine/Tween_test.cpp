/*
 * Drives tweens on the nodes of a small test game and checks where position, scale, rotation and
 * callbacks stand at chosen moments. A test creates a tween, chains setters on the returned
 * reference, lets time pass, then reads the node. The helper's advance passes time in frames of a
 * sixtieth of a second, while the engine's step makes one frame of whatever length it is given,
 * which suits long jumps and exact times. Tests build a fresh game for themselves, some a new one
 * per case, so no tween carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

// The delay comes on top of the duration: nothing moves for 0.25 s, x is half of 100 at 0.5 s, and
// the end comes at 0.75 s.
TEST(Tween, MovesOverItsDurationAfterItsDelay) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    bool done = false;
    tween::moveLocal(n, {100, 0, 0}, 0.5).setEase(Ease::Linear).setDelay(0.25).setOnComplete([&] { done = true; });
    game.advance(0.25);
    EXPECT_NEAR(n.localPosition().x, 0, 1e-3);
    game.advance(0.25);
    EXPECT_NEAR(n.localPosition().x, 50, 1.0);
    EXPECT_FALSE(done);
    game.advance(0.25);
    // Exact on purpose: the last frame must put the node on the target itself, not on a rounded
    // neighbour. By then the completion has run and the node no longer counts as tweening.
    EXPECT_EQ(n.localPosition().x, 100);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tween::isTweening(n));
}

// With neither a duration nor a curve given, the tween takes one second on OutExpo. The scale goes
// from 1 to 2, so at half time it is 1 plus the eased fraction.
TEST(Tween, DefaultsToOneSecondOfEaseOutExpo) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    tween::scale(n, {2, 2, 2});
    game.advance(0.5);
    EXPECT_NEAR(n.localScale().x, 1 + ease(Ease::OutExpo, 0.5f), 0.02);
    game.advance(0.5);
    EXPECT_EQ(n.localScale(), Vec3(2, 2, 2));
}

// The start value is read when the delay runs out, not when the tween is made. At 0.75 s the run
// is half done, so x is halfway from 60 to 100, which is 80; a start taken at creation would give
// 50.
TEST(Tween, StartsFromWhereTheNodeIsWhenItsDelayEnds) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    tween::moveLocal(n, {100, 0, 0}, 0.5).setEase(Ease::Linear).setDelay(0.5);
    n.setLocalPosition({60, 0, 0});
    game.advance(0.75);
    EXPECT_NEAR(n.localPosition().x, 80, 1.0);
}

// The count given to setLoopPingPong is in legs, not round trips. Three legs of 0.5 s go forth,
// back and forth, so the node rests on the target at 1.5 s, and the completion runs once, after
// the last leg.
TEST(Tween, PingPongPlaysTheLegsBackAndForth) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    int completed = 0;
    tween::moveLocal(n, {100, 0, 0}, 0.5).setEase(Ease::Linear).setLoopPingPong(3).setOnComplete([&] { ++completed; });
    game.advance(0.5);
    EXPECT_NEAR(n.localPosition().x, 100, 1e-3);
    game.advance(0.25);
    EXPECT_NEAR(n.localPosition().x, 50, 1.0);  // on the way back
    game.advance(0.25);
    EXPECT_NEAR(n.localPosition().x, 0, 1e-3);
    EXPECT_EQ(completed, 0);
    game.advance(0.5);
    EXPECT_NEAR(n.localPosition().x, 100, 1e-3);
    EXPECT_EQ(completed, 1);
    // Another second must neither move the node nor complete the tween again.
    game.advance(1);
    EXPECT_NEAR(n.localPosition().x, 100, 1e-3);
}

// Without a count the legs go on for good, so the completion must not run and the node still
// counts as tweening after 10 s.
TEST(Tween, EndlessLoopsNeverComplete) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    bool done = false;
    tween::scale(n, {2, 2, 1}, 0.25).setEase(Ease::Linear).setLoopPingPong().setOnComplete([&] { done = true; });
    game.advance(10.0);
    EXPECT_FALSE(done);
    EXPECT_TRUE(tween::isTweening(n));
    EXPECT_NEAR(n.localScale().x, 1, 0.01);  // 40 legs: back at the start
    // 0.375 s is a leg and a half of 0.25 s: up to 2, then halfway down again, which leaves the
    // scale at 1.5.
    game.engine().step(0.125 + 0.25);  // a long frame passes a whole leg
    EXPECT_NEAR(n.localScale().x, 1.5, 0.01);
}

TEST(Tween, AJumpOverManyLegsLandsOnTheRightLegAndPhase) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    tween::moveLocal(n, {100, 0, 0}, 0.5).setEase(Ease::InOutBack).setLoopPingPong();
    game.engine().step(3.6);  // seven legs and a fifth: on the way back, a fifth of the leg run
    EXPECT_NEAR(n.localPosition().x, 100 * ease(Ease::InOutBack, 0.8f), 1e-3);
    game.engine().step(0.05);
    EXPECT_NEAR(n.localPosition().x, 100 * ease(Ease::InOutBack, 0.7f), 1e-3);
    // The total is now 4.05 s, or 8.1 legs. Eight are done, so the motion is forth again with t =
    // 0.1.
    game.engine().step(0.4);  // the eighth leg runs out again
    EXPECT_NEAR(n.localPosition().x, 100 * ease(Ease::InOutBack, 0.1f), 1e-3);
}

// The next deadline is gathered while the tweens step. A callback may change a tween stepped
// before it in the same frame; what the deadline says must be what that tween now needs.
TEST(Tween, TheDeadlineSeesWhatACallbackChangedInTheSameStep) {
    enum class Edit { Loops, Cancel, DestroyNode };
    for (Edit edit : {Edit::Loops, Edit::Cancel, Edit::DestroyNode}) {
        TestGame game;
        Node& n = game.sceneRoot().createChild("n");
        Node& doomed = game.sceneRoot().createChild("doomed");
        game.frame();
        // Made before the value tweens, so it has already been stepped, and its one second
        // counted, when the callback below edits it. It sits on its own node in the DestroyNode
        // case because the value tweens on n must live on.
        Tween& victim = tween::moveLocal(edit == Edit::DestroyNode ? doomed : n, {100, 0, 0}, 1.0);
        const TweenId victimId = victim.id();
        bool changed = false;
        tween::value(n, 0, 1, 10.0, [&](float) {
            // The edit is made in the first update and not repeated by later ones.
            if (changed) return;
            changed = true;
            switch (edit) {
                case Edit::Loops: victim.setLoopRestart(3); break;  // three runs in all: two more seconds
                case Edit::Cancel: tween::cancel(victimId); break;
                case Edit::DestroyNode: doomed.destroy(); break;
            }
        });
        // Stepped after the edit, so the gathering goes on past the changed tween. At 20 s it is
        // not the earliest to end in any case.
        tween::value(n, 0, 1, 20.0, [](float) {});  // an update that changes no tween
        game.engine().step(0.25);
        // The deadline is the time left from now. Three runs of one second less the 0.25 s step
        // leave 2.75; with the victim gone, the 10 s tween is next, at 9.75. A stale answer would
        // be 0.75, the victim's single run.
        const double expected = edit == Edit::Loops ? 3.0 - 0.25 : 10.0 - 0.25;
        EXPECT_NEAR(game.engine().nextDeadline(), expected, 1e-9) << "edit " << static_cast<int>(edit);
    }
}

TEST(Tween, CompletionsRunInFinishingOrder) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    std::vector<std::string> order;
    // A value tween without an update function still runs its time and completes.
    tween::value(n, 0, 1, 0.5, nullptr).setOnComplete([&] { order.push_back("slow"); });
    tween::value(n, 0, 1, 0.2, nullptr).setOnComplete([&] { order.push_back("fast"); });
    tween::value(n, 0, 1, 0.5, nullptr).setOnComplete([&] { order.push_back("slow2"); });
    // A completion may start the next tween.
    tween::value(n, 0, 1, 0.1, nullptr).setOnComplete([&] {
        order.push_back("first");
        tween::value(n, 0, 1, 0.1, nullptr).setOnComplete([&] { order.push_back("chained"); });
    });
    game.advance(1.0);
    // Ties go by creation: slow and slow2 both end at 0.5 s and keep their order. The chained
    // tween starts at 0.1 s and runs 0.1 s, so it comes due around the time of fast but after it.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "fast", "chained", "slow", "slow2"}));
}

// A completion that runs a step of its own (a frame inside a callback) sees that step's
// completions run there, and every completion runs once, in order.
TEST(Tween, AStepRunFromACompletionRunsOnlyItsOwnCompletions) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    // A manager apart from the game's own, so time passes for these tweens just when the test
    // steps it.
    TweenManager mgr;
    std::vector<std::string> order;
    mgr.add(Tween::Kind::Value, n, 0.1).setOnComplete([&] {
        order.push_back("a");
        mgr.step(0.1, 0.1);
    });
    mgr.add(Tween::Kind::Value, n, 0.1).setOnComplete([&] { order.push_back("b"); });
    mgr.add(Tween::Kind::Value, n, 0.15).setOnComplete([&] { order.push_back("c"); });
    mgr.step(0.1, 0.1);
    // The outer step finishes a and b and has c at 0.1 of 0.15 s. The completion of a then steps
    // again, which finishes c and runs its completion inside that step. Only afterwards does the
    // outer step go on to b, which the inner one must leave alone.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(mgr.count(), 0u);
    // One more step shows that no finished tween is left to complete a second time.
    mgr.step(0.1, 0.1);
    EXPECT_EQ(order.size(), 3u);
}

TEST(Tween, ValueTweensDeliverTheEasedValue) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    std::vector<float> seen;
    tween::value(n, 10, 20, 0.5, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear);
    game.advance(0.5);
    ASSERT_FALSE(seen.empty());
    // The first value arrives with the first frame, not at creation. A sixtieth of a second is a
    // thirtieth of the 0.5 s run, so it is 10 plus a thirtieth of the range of 10.
    EXPECT_NEAR(seen.front(), 10 + 10.0f / 30, 1e-3);
    EXPECT_EQ(seen.back(), 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// The tween belongs to the child but the parent is destroyed, so the end of a whole subtree has to
// stop its tweens. The final count of 0 shows that the tween is dropped, not merely silenced.
TEST(Tween, ATweenOfADestroyedNodeNeverCallsBack) {
    TestGame game;
    Node& parent = game.sceneRoot().createChild("parent");
    Node& n = parent.createChild("n");
    int updates = 0, completes = 0;
    tween::moveLocal(n, {100, 0, 0}, 0.5).setOnUpdate([&](float) { ++updates; }).setOnComplete([&] { ++completes; });
    game.advance(0.1);
    int before = updates;
    parent.destroy();
    game.advance(1.0);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(game.engine().tweens().count(), 0u);
}

// By default cancelling leaves the node where it is and runs no completion. Passing true runs the
// completion within the call, with no frame in between; the count is 1 because the two tweens
// cancelled earlier stay silent.
TEST(Tween, CancelAllStopsEveryTweenOfTheNode) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    Node& other = game.sceneRoot().createChild("other");
    int completes = 0;
    tween::moveLocal(n, {100, 0, 0}, 0.5).setOnComplete([&] { ++completes; });
    tween::scale(n, {2, 2, 1}, 0.5).setOnComplete([&] { ++completes; });
    tween::scale(other, {2, 2, 1}, 0.5);
    game.advance(0.1);
    tween::cancelAll(n);
    Vec3 at = n.localPosition();
    game.advance(1.0);
    EXPECT_EQ(n.localPosition(), at);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(other.localScale().x, 2);
    tween::moveLocal(n, {0, 0, 0}, 0.5).setOnComplete([&] { ++completes; });
    tween::cancelAll(n, true);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, IgnoringTheTimeScaleRunsOnRealTime) {
    TestGame game;
    Node& a = game.sceneRoot().createChild("a");
    Node& b = game.sceneRoot().createChild("b");
    tween::moveLocal(a, {100, 0, 0}, 0.5).setEase(Ease::Linear);
    tween::moveLocal(b, {100, 0, 0}, 0.5).setEase(Ease::Linear).setIgnoreTimeScale();
    // Set after both tweens were made, so the scale counts as time passes. In 0.5 s of real time a
    // gets 0.25 s and is halfway, while b gets the full 0.5 s and is done.
    game.engine().setTimeScale(0.5);
    game.advance(0.5);
    EXPECT_NEAR(a.localPosition().x, 50, 1.0);
    EXPECT_EQ(b.localPosition().x, 100);
}

TEST(Tween, PathsPassThroughEveryPoint) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    // Two stretches of equal length share the second: the corner is reached at 0.5 s, and 0.75 s
    // is halfway up the second stretch, at y = 50.
    tween::movePath(n, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 1.0).setEase(Ease::Linear);
    game.advance(0.5);
    EXPECT_NEAR(n.position().x, 100, 1.0);
    EXPECT_NEAR(n.position().y, 0, 1.0);
    game.advance(0.25);
    EXPECT_NEAR(n.position().x, 100, 1e-3);
    EXPECT_NEAR(n.position().y, 50, 1.0);
    game.advance(0.25);
    EXPECT_EQ(n.position(), Vec3(100, 100, 0));
}

TEST(Tween, PunchScaleSpringsBackToTheStart) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    // A start other than 1 tells a return to the node's own scale from a reset to the default.
    n.setLocalScale({1.5f, 1.5f, 1});
    float peak = 0;
    tween::punchScale(n, {0.5f, 0.5f, 0}, 0.5).setOnUpdate([&](float) { peak = std::max(peak, n.localScale().x); });
    game.advance(0.6);
    // The punch adds up to the given amount to the start, so passing 1.8 means that more than 0.3
    // of the 0.5 was reached on the way.
    EXPECT_GT(peak, 1.8f);
    EXPECT_NEAR(n.localScale().x, 1.5f, 1e-4);
}

// The target is a world point, although the parent is shifted and scaled. World (-50, 30) is local
// ((-50 - 200) / 2, (30 - 100) / 2) = (-125, -35); taken as a local position it would land on
// world (100, 160).
TEST(Tween, WorldMovesLandOnTheWorldPoint) {
    TestGame game;
    Node& p = game.sceneRoot().createChild("p");
    p.setLocalPosition({200, 100, 0});
    p.setLocalScale({2, 2, 1});
    Node& n = p.createChild("n");
    tween::move(n, {-50, 30, 0}, 0.3);
    game.advance(0.3);
    EXPECT_NEAR(n.position().x, -50, 1e-3);
    EXPECT_NEAR(n.position().y, 30, 1e-3);
    tween::rotateLocal(n, {0, 0, 90}, 0.3);
    game.advance(0.3);
    EXPECT_NEAR(n.localEulerAngles().z, 90, 1e-4);
}

// Each kind moves its own property of the node and leaves the others alone, at the end of a leg
// as well as in the middle of one.
TEST(Tween, EachKindDrivesItsOwnPropertyAndNoOther) {
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas in the table capture nothing.
        Tween& (*make)(Node&);
        Vec3 position, scale, euler;  // halfway through
    };
    const Vec3 zero{0, 0, 0}, one{1, 1, 1};
    const Case cases[] = {
        {"moveLocal", [](Node& n) -> Tween& { return tween::moveLocal(n, {100, 50, 0}, 1.0); }, {50, 25, 0}, one, zero},
        {"scale", [](Node& n) -> Tween& { return tween::scale(n, {3, 5, 1}, 1.0); }, zero, {2, 3, 1}, zero},
        {"rotateLocal", [](Node& n) -> Tween& { return tween::rotateLocal(n, {0, 60, 90}, 1.0); }, zero, one, {0, 30, 45}},
        {"move", [](Node& n) -> Tween& { return tween::move(n, {100, 50, 0}, 1.0); }, {50, 25, 0}, one, zero},
        {"value", [](Node& n) -> Tween& { return tween::value(n, 0, 10, 1.0, [](float) {}); }, zero, one, zero},
    };
    auto near = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f; };
    for (const Case& c : cases) {
        TestGame game;
        Node& n = game.sceneRoot().createChild("n");
        c.make(n).setEase(Ease::Linear);
        game.engine().step(0.5);
        EXPECT_TRUE(near(n.localPosition(), c.position)) << c.name << " position";
        EXPECT_TRUE(near(n.localScale(), c.scale)) << c.name << " scale";
        EXPECT_TRUE(near(n.localEulerAngles(), c.euler)) << c.name << " euler";
        game.engine().step(0.5);
        // Linear motion covers the second half as it did the first, so the end is the start plus
        // twice the way to the middle. A scale from 1 through 3 ends at 1 + 2 * 2 = 5, and a
        // property that did not move stays at its start.
        auto end = [&](Vec3 half, Vec3 start) { return start + (half - start) * 2.0f; };
        EXPECT_TRUE(near(n.localPosition(), end(c.position, zero))) << c.name << " final position";
        EXPECT_TRUE(near(n.localScale(), end(c.scale, one))) << c.name << " final scale";
        EXPECT_TRUE(near(n.localEulerAngles(), end(c.euler, zero))) << c.name << " final euler";
    }
}

// Tweens stepped one after another in a frame may share a curve, a t, both or neither; each
// lands exactly on its own curve at its own t.
TEST(Tween, TweensSteppedTogetherEachFollowTheirOwnCurveAtTheirOwnT) {
    // On the fourth frame, at 0.5 s, the 0.75 s tween is two thirds along its curve, and the 0.375
    // s one on the same curve is a third into its way back, so both have t = 2/3 while running in
    // opposite directions.
    struct Case {
        Ease ease;
        double time;
        bool pingPong;
    };
    // In stepping order: same t with another curve, same curve at another t, the same curve and
    // t but running backwards, and the same pair twice in a row.
    const Case cases[] = {
        {Ease::OutExpo, 1.0, false}, {Ease::InOutBack, 1.0, false}, {Ease::InOutBack, 0.75, false},
        {Ease::InOutBack, 0.375, true}, {Ease::OutExpo, 1.0, false}, {Ease::OutExpo, 1.0, false},
        {Ease::InQuad, 0.375, true},
    };
    TestGame game;
    std::vector<Node*> nodes;
    for (const Case& c : cases) {
        Node& n = game.sceneRoot().createChild("n");
        Tween& t = tween::moveLocal(n, {100, 0, 0}, c.time).setEase(c.ease);
        if (c.pingPong) t.setLoopPingPong();
        nodes.push_back(&n);
    }
    double elapsed = 0;
    for (int frame = 0; frame < 5; ++frame) {
        // 0.125 is exact in binary, so the running sum picks up no rounding error and the
        // positions can be compared for equality.
        game.engine().step(0.125);
        elapsed += 0.125;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            if (elapsed >= c.time && !c.pingPong) continue;  // ended: at its end value
            double leg = elapsed / c.time;
            // An odd number of finished legs means the way back. At exactly one leg, 0.375 s, the
            // remainder is 0 and t becomes 1 - 0 = 1, the same as the end of the leg forth.
            const bool back = c.pingPong && static_cast<int>(leg) % 2 == 1;
            leg -= std::floor(leg);
            const float t = static_cast<float>(back ? 1 - leg : leg);
            EXPECT_EQ(nodes[i]->localPosition().x, lerp(0.0f, 100.0f, ease(c.ease, t))) << "tween " << i << ", frame " << frame;
        }
    }
}

// The last frame of a leg lands exactly on the curve's value at that end: t = 1 at the end of a
// leg forth, t = 0 at the end of a leg back, for every curve (some overshoot or fall short there).
TEST(Tween, EveryCurveLandsOnItsOwnEndValueAtTheEndOfEachLeg) {
    // Walks the curves by number, which needs the enumerators to be consecutive from 0. A curve
    // numbered after OutElastic is not reached until this bound is moved.
    for (unsigned i = 0; i <= static_cast<unsigned>(Ease::OutElastic); ++i) {
        const Ease e = static_cast<Ease>(i);
        TestGame game;
        Node& moved = game.sceneRoot().createChild("moved");
        Node& punched = game.sceneRoot().createChild("punched");
        tween::moveLocal(moved, {100, 0, 0}, 0.5).setEase(e).setLoopPingPong(2);
        tween::punchScale(punched, {1, 1, 0}, 0.5).setEase(e);
        game.engine().step(0.5);
        // The expected value goes through the curve instead of being a flat 100, because a curve
        // need not give exactly 1 at t = 1.
        EXPECT_EQ(moved.localPosition().x, lerp(0.0f, 100.0f, ease(e, 1.0f))) << "curve " << i << " forth";
        EXPECT_EQ(punched.localScale().x, 1.0f) << "curve " << i << " punch";  // sprung back whatever the curve
        // The second and last leg ends here, so the node rests on the curve's value at t = 0,
        // which need not be exactly 0.
        game.engine().step(0.5);
        EXPECT_EQ(moved.localPosition().x, lerp(0.0f, 100.0f, ease(e, 0.0f))) << "curve " << i << " back";
    }
}

}  // namespace
