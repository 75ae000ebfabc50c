#include "engine/Tween.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = 1e-9;
constexpr float kPi = 3.14159265358979323846f;

// Counts the changes made to tweens from outside their own step: setters, cancels, new tweens,
// destroyed nodes (a node in the scene dies through destroy(), which tells the manager). A frame's
// step gathers the next deadline as it goes and trusts it only when this did not move meanwhile:
// a callback may have changed a tween already stepped.
thread_local uint64_t edits = 0;

// a or b without a branch: across many tweens at different phases, which way a leg runs is a coin
// toss that a branch predictor loses half the time.
inline double pick(bool first, double a, double b) {
    const uint64_t mask = 0 - static_cast<uint64_t>(first);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(a) & mask) | (std::bit_cast<uint64_t>(b) & ~mask));
}

// Out and back with a decaying wobble: 0 at both ends, first peak near t = 0.11.
float punchCurve(float t) { return std::sin(t * kPi * 4) * (1 - t); }

// Every curve's value at both ends of a leg, worked out once: a leg's last frame lands on one.
struct CurveEnds {
    float at[2][easing_detail::kCurveCount];  // [0]: at t = 0, [1]: at t = 1
    CurveEnds() {
        for (unsigned i = 0; i < easing_detail::kCurveCount; ++i) {
            at[0][i] = ease(static_cast<Ease>(i), 0.0f);
            at[1][i] = ease(static_cast<Ease>(i), 1.0f);
        }
    }
};
const CurveEnds kCurveEnds;

// Point at fraction u of a polyline's length (u outside 0..1 extends the end segments).
Vec3 alongPath(const std::vector<Vec3>& pts, float u) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts[0];
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += distance(pts[i - 1], pts[i]);
    if (total <= 0) return pts[0];
    if (u <= 0) {
        float seg = distance(pts[0], pts[1]);
        return seg > 0 ? lerp(pts[0], pts[1], u * total / seg) : pts[0];
    }
    float want = u * total, run = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        float seg = distance(pts[i - 1], pts[i]);
        if (want <= run + seg || i + 1 == pts.size())
            return seg > 0 ? lerp(pts[i - 1], pts[i], (want - run) / seg) : pts[i];
        run += seg;
    }
    return pts.back();
}
}  // namespace

Tween::Tween(TweenId id, Kind kind, Node& node, double duration)
    : id_(id), node_(node.ref()), duration_(std::max(0.0, duration)), kind_(kind) {}

Tween::~Tween() = default;

// Once per tween, from the manager's add(): inline there.
[[gnu::always_inline]] inline void Tween::reset(TweenId id, Kind kind, Node& node, double duration) {
    id_ = id;
    kind_ = kind;
    node_ = node.ref();
    duration_ = std::max(0.0, duration);
    delay_ = elapsed_ = 0;
    ease_ = Ease::OutExpo;
    loops_ = 0;
    pingPong_ = reversed_ = ignoreTimeScale_ = started_ = finished_ = cancelled_ = motionCapped_ = flight_ = false;
    from = to = {};
    fromCaptured = false;
}

void Tween::releaseResources() {
    // Captures may hold refs and shared state: drop them now rather than at reuse. The path keeps
    // its capacity for the next path tween.
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    onStart_ = nullptr;
    path.clear();
    node_.reset();
    finished_ = true;
}

void Tween::cancel() {
    ++edits;
    finished_ = true;
    cancelled_ = true;
}

Tween& Tween::setDelay(double seconds) {
    ++edits;
    if (!started_) delay_ = std::max(0.0, seconds);
    return *this;
}
Tween& Tween::setEase(Ease e) {
    ++edits;
    ease_ = e;
    return *this;
}
Tween& Tween::setFlight() {
    ++edits;
    flight_ = kind_ == Kind::MoveLocal || kind_ == Kind::MoveWorld || kind_ == Kind::PathLocal || kind_ == Kind::PathWorld;
    return *this;
}

Tween& Tween::setLoopPingPong(int loops) {
    ++edits;
    if (motionCapped_) return *this;
    pingPong_ = true;
    loops_ = loops < 0 ? -1 : std::max(0, loops - 1);
    return *this;
}
Tween& Tween::setLoopRestart(int loops) {
    ++edits;
    if (motionCapped_) return *this;
    pingPong_ = false;
    loops_ = loops < 0 ? -1 : std::max(0, loops - 1);
    return *this;
}
Tween& Tween::setIgnoreTimeScale(bool ignore) {
    ++edits;
    ignoreTimeScale_ = ignore;
    return *this;
}
Tween& Tween::setOnUpdate(std::function<void(float)> fn) {
    ++edits;
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::setOnComplete(std::function<void()> fn) {
    ++edits;
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::setOnStart(std::function<void()> fn) {
    ++edits;
    onStart_ = std::move(fn);
    return *this;
}

// Once per tween, from its first step: inline there.
[[gnu::always_inline]] inline void Tween::captureFrom(Node& n) {
    switch (kind_) {
        case Kind::MoveLocal: from = n.localPosition(); break;
        case Kind::MoveWorld: from = n.position(); break;
        case Kind::Scale:
        case Kind::PunchScale: from = n.localScale(); break;
        case Kind::Rotate: from = n.localEulerAngles(); break;
        case Kind::PathLocal:
        case Kind::PathWorld:
        case Kind::Value: break;
    }
    fromCaptured = true;
}

// A frame of a running tween in mid-leg (nearly all of them, nearly always) runs inline in the
// manager's loop; starting after the delay, the end of a leg and the rarer kinds are calls.
[[gnu::always_inline]] inline float Tween::shape(double legT) const {
    const float t = static_cast<float>(pick(reversed_, 1 - legT, legT));
    return kind_ == Kind::PunchScale ? punchCurve(t) : ease(ease_, t);
}

// The same, for a frame's step: a curve asked again at the same t gives the value it gave.
[[gnu::always_inline]] inline float Tween::shape(double legT, EaseMemo& memo) const {
    const float t = static_cast<float>(pick(reversed_, 1 - legT, legT));
    if (kind_ == Kind::PunchScale) return punchCurve(t);
    // A looping tween keeps a phase of its own: the tweens that share a t are one-shot moves
    // started together.
    if (loops_ != 0) return ease(ease_, t);
    // One compare for both: t's bits, and the curve above them.
    const uint64_t key = std::bit_cast<uint32_t>(t) | static_cast<uint64_t>(ease_) << 32;
    if (key != memo.key) {
        memo.key = key;
        memo.value = ease(ease_, t);
    }
    return memo.value;
}

// shape(1): the leg has run to its end, t = 1 forth or t = 0 back.
inline float Tween::legEnd() const {
    const bool back = reversed_;
    const float t = back ? 0.0f : 1.0f;
    if (kind_ == Kind::PunchScale) return punchCurve(t);
    const unsigned i = static_cast<unsigned>(ease_);
    return i < easing_detail::kCurveCount ? kCurveEnds.at[back ? 0 : 1][i] : t;
}

[[gnu::always_inline]] inline void Tween::apply(Node& n, float eased) {
    // A card's flight moves, scales and turns it at once: those three run inline, the move first.
    if (kind_ == Kind::MoveLocal && !(flight_ && motionCapped_)) [[likely]] n.setLocalPosition(lerp(from, to, eased));
    else if (kind_ == Kind::Scale) n.setLocalScale(lerp(from, to, eased));
    else if (kind_ == Kind::Rotate) n.setLocalEulerAngles(lerp(from, to, eased));
    else if (kind_ != Kind::Value) applyOther(n, eased);  // a value only reaches its onUpdate
    if (onUpdate_) [[unlikely]] onUpdate_(kind_ == Kind::Value ? lerp(from.x, to.x, eased) : eased);
}

// Reduced motion: the flight stands where it lands and fades out there.
void Tween::applyLanding(Node& n, float eased) {
    const bool onPath = kind_ == Kind::PathLocal || kind_ == Kind::PathWorld;
    const Vec3 end = onPath ? (path.empty() ? n.localPosition() : path.back()) : to;
    if (kind_ == Kind::MoveLocal || kind_ == Kind::PathLocal) n.setLocalPosition(end);
    else n.setPosition(end);
    CanvasGroup* g = n.getComponent<CanvasGroup>();
    if (!g) g = &n.addComponent<CanvasGroup>();
    g->alpha = 1 - eased;
}

void Tween::applyOther(Node& n, float eased) {
    if (flight_ && motionCapped_) [[unlikely]] {
        applyLanding(n, eased);
        return;
    }
    switch (kind_) {
        case Kind::MoveLocal: n.setLocalPosition(lerp(from, to, eased)); break;
        case Kind::MoveWorld: n.setPosition(lerp(from, to, eased)); break;
        case Kind::PathLocal: n.setLocalPosition(alongPath(path, eased)); break;
        case Kind::PathWorld: n.setPosition(alongPath(path, eased)); break;
        case Kind::Scale: n.setLocalScale(lerp(from, to, eased)); break;
        case Kind::Rotate: n.setLocalEulerAngles(lerp(from, to, eased)); break;
        case Kind::PunchScale: n.setLocalScale(from + to * eased); break;
        case Kind::Value: break;
    }
}

// The delay runs down; once it is over the tween starts with what is left of dt.
Tween::Begin Tween::begin(Node& n, double& dt) {
    delay_ -= dt;
    if (delay_ > kEpsilon) return Begin::Waiting;
    dt = std::max(0.0, -delay_);
    delay_ = 0;
    started_ = true;
    if (!fromCaptured) captureFrom(n);
    if (!onStart_) return Begin::Running;  // nothing ran that could stop the tween or its node
    onStart_();
    if (finished_ || !node_) {
        if (!node_) cancel();
        return Begin::Ended;
    }
    return Begin::Running;
}

// elapsed_ has reached the end of the leg (or the tween has no duration): the next leg, or the end.
bool Tween::endLeg(Node& n) {
    if (duration_ <= 0) {
        apply(n, legEnd());
        finished_ = true;
        return false;
    }
    if (loops_ < 0 && elapsed_ >= duration_) {
        // Endless: skip whole legs at once (a jumping clock may pass many).
        double legs = std::floor((elapsed_ + kEpsilon) / duration_);
        elapsed_ = std::max(0.0, elapsed_ - legs * duration_);
        if (pingPong_ && std::fmod(legs, 2.0) != 0) reversed_ = !reversed_;
    }
    while (elapsed_ >= duration_ - kEpsilon) {
        if (loops_ == 0) {
            elapsed_ = duration_;
            apply(n, legEnd());
            finished_ = true;
            return false;
        }
        if (loops_ > 0) --loops_;
        elapsed_ = std::max(0.0, elapsed_ - duration_);
        if (pingPong_) reversed_ = !reversed_;
    }
    apply(n, shape(elapsed_ / duration_));
    return !finished_;
}

[[gnu::always_inline]] inline bool Tween::step(double dt, EaseMemo& memo) {
    if (finished_) return false;
    // node_.get(), reading the pointer once.
    Node* n = node_.rawUnchecked();
    if (!n || node_.watch().expired()) [[unlikely]] {
        cancel();
        return false;
    }
    if (!started_) [[unlikely]] {
        switch (begin(*n, dt)) {
            case Begin::Waiting: return true;
            case Begin::Ended: return false;
            case Begin::Running: break;
        }
    }
    elapsed_ += dt;
    // Both ways into the next leg (an endless loop's skip and the loop below) need at least this.
    if (duration_ <= 0 || elapsed_ >= duration_ - kEpsilon) [[unlikely]] return endLeg(*n);
    apply(*n, shape(elapsed_ / duration_, memo));
    return !finished_;
}

inline double Tween::remaining() const {
    if (finished_ || node_.watch().expired()) return kInf;
    return remainingLive();
}

inline double Tween::remainingLive() const {
    if (!started_ && onStart_) return delay_;
    if (loops_ < 0) return started_ ? kInf : delay_;
    return (started_ ? 0.0 : delay_) + (duration_ - elapsed_) + loops_ * duration_;
}

// --- manager ------------------------------------------------------------------------------

// Tweens live in a pool: finished ones go back to a free list and are reused in place, so a
// new tween costs no heap allocation once the pool has grown to the busiest frame's count.
struct TweenManager::Impl {
    std::deque<Tween> storage;  // never shrinks; a deque keeps addresses stable as it grows
    std::vector<Tween*> spare;  // finished tweens ready for reuse
    std::vector<Tween*> list;   // live tweens, sorted by id
    size_t freshFrom = 0;       // list[freshFrom..] were added since the last step: their deadlines are read live
    std::vector<std::function<void()>> completions;  // scratch of step()
    TweenId nextId = 1;
    double minReal = kInf, minGame = kInf;

    // Ids grow with each add and removal keeps the order, so the list is sorted by id.
    Tween* find(TweenId id) const {
        auto it = std::lower_bound(list.begin(), list.end(), id, [](const Tween* t, TweenId v) { return t->id_ < v; });
        return it != list.end() && (*it)->id_ == id ? *it : nullptr;
    }

    [[gnu::noinline]] Tween& grow(TweenId id, Tween::Kind kind, Node& node, double duration) {
        return storage.emplace_back(id, kind, node, duration);
    }

    Tween& acquire(TweenId id, Tween::Kind kind, Node& node, double duration) {
        if (spare.empty()) [[unlikely]] return grow(id, kind, node, duration);
        Tween* t = spare.back();
        spare.pop_back();
        t->reset(id, kind, node, duration);
        return *t;
    }

    void release(Tween* t) {
        t->releaseResources();
        spare.push_back(t);
    }

    void recompute() {
        minReal = minGame = kInf;
        for (Tween* t : list) {
            double r = t->remaining();
            if (t->usesRealTime()) minReal = std::min(minReal, r);
            else minGame = std::min(minGame, r);
        }
    }

    // Runs the gathered completions in order after taking them out of the list: a callback may
    // finish or make tweens, or run a step of its own, which gathers its own completions.
    [[gnu::noinline]] void runCompletions() {
        std::vector<std::function<void()>> due;
        due.swap(completions);
        for (auto& fn : due) fn();
        // The list keeps its storage for the next frame unless a callback's step gathered more.
        due.clear();
        if (completions.empty()) completions.swap(due);
    }

    void releaseAll() {
        for (Tween* t : list) release(t);
        list.clear();
        freshFrom = 0;
        minReal = minGame = kInf;
    }
};

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() = default;

Tween& TweenManager::add(Tween::Kind kind, Node& node, double duration) {
    ++edits;
    TweenId id = impl_->nextId++;
    const bool capped = motionCap_ > 0 && kind != Tween::Kind::Value;
    Tween& t = impl_->acquire(id, kind, node, capped ? std::min(duration, motionCap_) : duration);
    t.motionCapped_ = capped;
    impl_->list.push_back(&t);
    return t;
}

void TweenManager::step(double gameDt, double realDt) {
    Impl& m = *impl_;
    if (m.list.empty()) {
        // Nothing runs: no deadline, nothing to complete (many frames of a hand have no tween).
        m.freshFrom = 0;
        m.minReal = m.minGame = kInf;
        deadlineDirty_ = false;
        return;
    }
    // Completions gather in the kept list, which is moved out only in the frames that have some
    // (few do).
    const size_t n = m.list.size();  // tweens made by callbacks wait for the next frame
    // Tweens are fetched this many steps ahead: reused ones lie anywhere in the pool.
    constexpr size_t kAhead = 8;
    // The next deadline is gathered as the tweens step. A callback may change any tween (cancel
    // one already stepped, make new ones); when one did, the deadlines are read again.
    const uint64_t editsBefore = edits;
    // What the steps share, in one place the out-of-line step reaches through one pointer. The
    // clock is picked by a branch, not an index: which clock a tween follows is nearly always the
    // same from one to the next, and an index would make every load and store wait for the flag.
    struct Pass {
        double gameDt, realDt;
        double minGame, minReal;
        std::vector<std::function<void()>>* completions;
        bool anyFinished;
        Tween::EaseMemo memo;
    } pass{gameDt, realDt, kInf, kInf, &m.completions, false, {}};
    // One tween's step, kept out of line: measured, the loop runs faster calling it than with it
    // inlined (fewer instructions, but more of them waiting on each other).
    auto stepOne = [](Tween& t, Pass& p) __attribute__((noinline)) {
        if (t.finished_) {
            p.anyFinished = true;
            return;
        }
        const bool real = t.usesRealTime();
        if (!t.step(real ? p.realDt : p.gameDt, p.memo)) {
            p.anyFinished = true;
            if (t.onComplete_ && !t.cancelled_ && t.node_) p.completions->push_back(std::move(t.onComplete_));
            return;
        }
        const double left = t.remainingLive();  // it stepped: not finished, its node alive
        if (real) p.minReal = std::min(p.minReal, left);
        else p.minGame = std::min(p.minGame, left);
    };
    // The list is read afresh at each step: a callback may add to it (and so move it).
    size_t i = 0;
    for (; i + kAhead < n; ++i) {
        const Tween* next = m.list[i + kAhead];
        __builtin_prefetch(next);
        __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
        stepOne(*m.list[i], pass);
    }
    for (; i < n; ++i) stepOne(*m.list[i], pass);
    const bool anyFinished = pass.anyFinished;
    double minGame = pass.minGame, minReal = pass.minReal;
    const bool edited = edits != editsBefore;
    m.freshFrom = n;  // those made by callbacks so far lie past the ones stepped
    if (edited || anyFinished) {
        // One pass drops the finished tweens and, after an edit, finds the next deadline anew.
        if (edited) minReal = minGame = kInf;
        size_t w = 0;
        const size_t total = m.list.size();
        Tween** list = m.list.data();
        for (size_t r = 0; r < total; ++r) {
            Tween* t = list[r];
            if (t->finished_) {
                m.release(t);
                if (r < n) --m.freshFrom;
                continue;
            }
            list[w++] = t;
            if (!edited) continue;
            const double left = t->remaining();
            if (t->usesRealTime()) minReal = std::min(minReal, left);
            else minGame = std::min(minGame, left);
        }
        m.list.resize(w);
    }
    m.minReal = minReal;
    m.minGame = minGame;
    deadlineDirty_ = false;
    if (!m.completions.empty()) [[unlikely]] m.runCompletions();
}

void TweenManager::cancel(TweenId id) {
    if (Tween* t = impl_->find(id)) t->cancel();
    deadlineDirty_ = true;
}

void TweenManager::cancelAll(const Node& node, bool callComplete) {
    std::vector<std::function<void()>> completions;
    bool any = false;
    for (Tween* t : impl_->list) {
        // The node first: it lies in the tween's first cache line, the flags in its second.
        if (t->node_.rawUnchecked() != &node || t->finished_) continue;
        t->cancel();
        any = true;
        if (callComplete && t->onComplete_) completions.push_back(std::move(t->onComplete_));
    }
    // The kept deadline stands unless a tween stopped.
    if (any) deadlineDirty_ = true;
    for (auto& fn : completions) fn();
}

bool TweenManager::isTweening(const Node& node) const {
    for (Tween* t : impl_->list)
        if (!t->finished_ && t->node_.get() == &node) return true;
    return false;
}

size_t TweenManager::count() const {
    size_t c = 0;
    for (Tween* t : impl_->list)
        if (!t->finished_ && t->node_) ++c;
    return c;
}

double TweenManager::nextDeadline(double timeScale) const {
    Impl& m = *impl_;
    if (deadlineDirty_) {
        m.recompute();
        deadlineDirty_ = false;
    }
    double real = m.minReal, game = m.minGame;
    for (size_t i = m.freshFrom; i < m.list.size(); ++i) {
        const Tween* t = m.list[i];
        double r = t->remaining();
        if (t->usesRealTime()) real = std::min(real, r);
        else game = std::min(game, r);
    }
    double d = real;
    if (timeScale > 0) d = std::min(d, game / timeScale);
    return std::max(0.0, d);
}

void TweenManager::noteNodesDestroyed() {
    ++edits;
    deadlineDirty_ = true;
}

void TweenManager::clear() {
    ++edits;
    impl_->releaseAll();
}

// --- creators -------------------------------------------------------------------------------

namespace tween {

Tween& moveLocal(Node& node, Vec3 to, double time) {
    Tween& t = app().tweens().add(Tween::Kind::MoveLocal, node, time);
    t.to = to;
    return t;
}

Tween& move(Node& node, Vec3 worldTo, double time) {
    Tween& t = app().tweens().add(Tween::Kind::MoveWorld, node, time);
    t.to = worldTo;
    return t;
}

Tween& movePath(Node& node, std::vector<Vec3> points, double time, bool local) {
    Tween& t = app().tweens().add(local ? Tween::Kind::PathLocal : Tween::Kind::PathWorld, node, time);
    t.path = std::move(points);
    return t;
}

Tween& scale(Node& node, Vec3 to, double time) {
    Tween& t = app().tweens().add(Tween::Kind::Scale, node, time);
    t.to = to;
    return t;
}

Tween& rotateLocal(Node& node, Vec3 eulerTo, double time) {
    Tween& t = app().tweens().add(Tween::Kind::Rotate, node, time);
    t.to = eulerTo;
    return t;
}

Tween& punchScale(Node& node, Vec3 amount, double time) {
    Tween& t = app().tweens().add(Tween::Kind::PunchScale, node, time);
    t.to = amount;
    return t;
}

Tween& value(Node& owner, float from, float to, double time, std::function<void(float)> onUpdate) {
    Tween& t = app().tweens().add(Tween::Kind::Value, owner, time);
    t.from = {from, 0, 0};
    t.to = {to, 0, 0};
    t.fromCaptured = true;
    t.setOnUpdate(std::move(onUpdate));
    return t;
}

void cancel(TweenId id) {
    if (Engine* e = Engine::tryGet()) e->tweens().cancel(id);
}

void cancelAll(Node& node, bool callComplete) {
    if (Engine* e = Engine::tryGet()) e->tweens().cancelAll(node, callComplete);
}

bool isTweening(const Node& node) {
    Engine* e = Engine::tryGet();
    return e && e->tweens().isTweening(node);
}

}  // namespace tween

}  // namespace engine
