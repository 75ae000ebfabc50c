#pragma once
// Tweens: a normalised t advanced by a clock, shaped by an easing curve, applied to a node.
//
//   tween::moveLocal(card, {0, 120, 0}, 0.4).setEase(Ease::OutBack).setOnComplete([&]{ ... });
//
// Defaults: 1 s, Ease::OutExpo, game time. A tween ends (without its completion call) when
// its node is destroyed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

using TweenId = uint64_t;

// Aligned to a cache line: what a frame's step reads (the first two lines) stays together.
class alignas(64) Tween {
public:
    enum class Kind : uint8_t { MoveLocal, MoveWorld, PathLocal, PathWorld, Scale, Rotate, PunchScale, Value };

    Tween& setDelay(double seconds);
    Tween& setEase(Ease e);
    // Plays forth and back; loops < 0 repeats forever, otherwise that many one-way legs in all
    // (2 = there and back).
    Tween& setLoopPingPong(int loops = -1);
    // Restarts from the beginning; loops < 0 repeats forever, otherwise that many runs in all.
    Tween& setLoopRestart(int loops = -1);
    Tween& setIgnoreTimeScale(bool ignore = true);
    // Marks a move or path as a flight (a chip or coin on its way): with reduced motion it does not
    // travel but fades out where it lands, within the motion cap.
    Tween& setFlight();
    // Called after every step with the eased value (Value tweens) or the eased t (others).
    Tween& setOnUpdate(std::function<void(float)> fn);
    // Called once when the tween ends normally (not when cancelled or its node dies).
    Tween& setOnComplete(std::function<void()> fn);
    // Called when the delay is over and the tween begins to move.
    Tween& setOnStart(std::function<void()> fn);

    TweenId id() const { return id_; }
    Kind kind() const { return kind_; }
    Node* node() const { return node_.get(); }
    double duration() const { return duration_; }
    bool finished() const { return finished_; }

    // --- used by the TweenManager --------------------------------------------------
    struct State;
    Tween(TweenId id, Kind kind, Node& node, double duration);
    ~Tween();
    // The curve value last worked out in a frame's step, with the curve and t it is for: tweens
    // that run together (a card's move, scale and turn; a row of cards sliding into place) ask the
    // same curve at the same t, nearly two times in three.
    struct EaseMemo {
        uint64_t key = 0;  // t's bits, and the curve above them (0: Linear at +0)
        float value = engine::ease(Ease::Linear, 0.0f);
    };
    // Advances by dt of this tween's clock; returns false once finished or dead.
    bool step(double dt, EaseMemo& memo);
    // Seconds of this tween's clock until its delay ends or, once running, until it completes
    // (infinity for endless loops), for the jump clock.
    double remaining() const;
    bool usesRealTime() const { return ignoreTimeScale_; }
    void cancel();

private:
    // Hot: read by every step, in declaration order.
    TweenId id_;
    Ref<Node> node_;
    double duration_;
    double delay_ = 0;
    double elapsed_ = 0;

public:
    // Start / end values (set by the creators).
    Vec3 from{}, to{};
    bool fromCaptured = false;

private:
    Kind kind_;
    Ease ease_ = Ease::OutExpo;
    bool pingPong_ = false;
    bool reversed_ = false;
    bool ignoreTimeScale_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    bool motionCapped_ = false;  // made under the reduced-motion cap: one short leg, no loops
    bool flight_ = false;        // setFlight: with the cap, a fade at the landing place
    int loops_ = 0;  // remaining extra legs (<0 forever)
    std::function<void(float)> onUpdate_;
    // Cold: read when a tween starts or ends.
    std::function<void()> onComplete_;
    std::function<void()> onStart_;

public:
    std::vector<Vec3> path;  // points of a path tween

private:
    friend class TweenManager;
    enum class Begin : uint8_t { Waiting, Ended, Running };
    Begin begin(Node& n, double& dt);
    bool endLeg(Node& n);
    void apply(Node& n, float eased);
    void applyOther(Node& n, float eased);
    [[gnu::noinline]] void applyLanding(Node& n, float eased);
    float shape(double legT) const;
    float legEnd() const;
    float shape(double legT, EaseMemo& memo) const;
    double remainingLive() const;  // remaining() of a tween known to be unfinished with its node alive
    void captureFrom(Node& n);
    // Pool reuse: a released tween is made new in place.
    void reset(TweenId id, Kind kind, Node& node, double duration);
    void releaseResources();
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    Tween& add(Tween::Kind kind, Node& node, double duration);
    // Steps every live tween; completion callbacks run after all steps of this frame.
    void step(double gameDt, double realDt);
    void cancel(TweenId id);
    // Stops every tween of a node (optionally calling their completion callbacks).
    void cancelAll(const Node& node, bool callComplete = false);
    bool isTweening(const Node& node) const;
    size_t count() const;
    // Real seconds until the next tween ends or starts (infinity when none). Cheap: the minimum
    // is kept up to date by step() and add().
    double nextDeadline(double timeScale) const;
    // Reduced motion: every move, path, scale or rotation made from now on lasts at most this
    // many seconds and does not loop (0 turns the cap off). Value tweens (fades, counters) keep
    // their time.
    void setMotionCap(double seconds) { motionCap_ = std::max(0.0, seconds); }
    double motionCap() const { return motionCap_; }
    // Nodes were destroyed: their tweens are dropped on the next step; the deadline is refreshed.
    void noteNodesDestroyed();
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    mutable bool deadlineDirty_ = false;
    double motionCap_ = 0;
};

// Creators. Each returns the new tween for chained setters; keep its id(), not the reference.
namespace tween {
Tween& moveLocal(Node& node, Vec3 to, double time = 1.0);
Tween& move(Node& node, Vec3 worldTo, double time = 1.0);
// Through every point in order; the first point is where the path starts.
Tween& movePath(Node& node, std::vector<Vec3> points, double time = 1.0, bool local = false);
Tween& scale(Node& node, Vec3 to, double time = 1.0);
Tween& rotateLocal(Node& node, Vec3 eulerTo, double time = 1.0);
// Scales out by `amount` and springs back to the starting scale.
Tween& punchScale(Node& node, Vec3 amount, double time = 1.0);
// Plain value from → to, delivered through setOnUpdate; bound to `owner`'s lifetime.
Tween& value(Node& owner, float from, float to, double time, std::function<void(float)> onUpdate);
void cancel(TweenId id);
void cancelAll(Node& node, bool callComplete = false);
bool isTweening(const Node& node);
}  // namespace tween

}  // namespace engine
