#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/fakes/FakeAnalytics.h"
#include "engine/fakes/FakeAudio.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/FakePlayGames.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "engine/fakes/MemoryPrefs.h"

namespace engine {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = 1e-9;

// What is left of a physics accumulator once the whole steps owed are dropped unstepped (nobody
// listens): the phase of the fixed grid is kept.
inline double dropWholeSteps(double accumulator, double fixed) {
    // The steps owed are never negative: below 2^53 the whole part is the truncation (two
    // conversions instead of floor's longer sequence), the same value floor gives.
    const double owed = (accumulator + kEpsilon) / fixed;
    const double n = owed < 0x1p53 ? static_cast<double>(static_cast<int64_t>(owed)) : std::floor(owed);
    return std::max(0.0, accumulator - n * fixed);
}
}  // namespace

void Engine::fillMissing(Services& s) {
    if (!s.prefs) s.prefs = std::make_unique<MemoryPrefs>();
    if (!s.platform) s.platform = std::make_unique<FakePlatform>();
    if (!s.http) s.http = std::make_unique<FakeHttp>();
    if (!s.audio) s.audio = std::make_unique<FakeAudio>();
    if (!s.analytics) s.analytics = std::make_unique<FakeAnalytics>();
    if (!s.playGames) s.playGames = std::make_unique<FakePlayGames>();
    if (!s.ledger) s.ledger = std::make_unique<NoHandLedger>();
}

Engine::Engine(Services services) : services_(std::move(services)) {
    fillMissing(services_);
    if (detail::current) log::warn("a second Engine was created; it replaces the first until it ends");
    previous_ = detail::current;
    detail::current = this;
    sceneRoot_ = std::make_unique<Node>("Scene");
    persistentRoot_ = std::make_unique<Node>("Persistent");
}

void Engine::destroyAllContent() {
    // Components hear onDisable / onDestroy as in a scene change, while the engine and its
    // services still exist.
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        for (auto& ch : root->children()) ch->destroy();
        for (auto& c : root->components()) c->destroy();
    }
    collectDestroyed();
}

Engine::~Engine() {
    destroyAllContent();
    scheduler_.clear();
    tweens_.clear();
    sceneRoot_.reset();
    persistentRoot_.reset();
    detail::current = previous_;
}

void detail::noEngine() {
    std::fputs("engine::Engine::get(): no engine is running\n", stderr);
    std::abort();
}

void Engine::setTimeScale(double s) { time_.timeScale = std::max(0.0, s); }

void Engine::setSpeed(double s) { time_.speed = std::clamp(s, 0.1, 10.0); }

void Engine::setReducedMotion(bool on) { tweens_.setMotionCap(on ? kReducedMoveSeconds : 0); }

// Clears (without moving the others) the places in the start queues of the components `drop`
// picks: the queues keep their length, and so whether a start is pending.
void Engine::clearQueuedStarts(bool (*drop)(const Component&, const Component*), const Component* which) {
    for (std::vector<Component*>* list : {&pendingStart_, &startBatch_})
        for (Component*& c : *list)
            if (c && drop(*c, which)) c = nullptr;
}

void Engine::forgetComponent(Component& c) {
    untrackComponent(c);
    if (c.startQueued_)
        clearQueuedStarts([](const Component& queued, const Component* freed) { return &queued == freed; }, &c);
}

void Engine::compact(std::vector<Component*>& list, int Component::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*slot = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
}

void Engine::queueCollect(Node& n) {
    collectNodes_.push_back(&n);
    collectPending_ = true;
}

void Engine::queueCollect(Component& c) {
    collectComponents_.push_back(&c);
    collectPending_ = true;
}

void Engine::forEachComponent(const std::function<void(Component&)>& fn) {
    std::vector<Component*> all;
    std::vector<Node*> stack{persistentRoot_.get(), sceneRoot_.get()};
    std::vector<Node*> order;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->isDestroyed()) continue;
        order.push_back(n);
        for (size_t i = n->childCount(); i-- > 0;) stack.push_back(n->child(i));
    }
    for (Node* n : order)
        for (auto& c : n->components()) all.push_back(c.get());
    for (Component* c : all)
        if (!c->isDestroyed()) fn(*c);
}

void Engine::runCatchUp() {
    const std::function<bool()> running = std::move(catchUp_);
    catchUp_ = nullptr;
    constexpr double kFrame = 1.0 / 60.0;
    for (uint64_t n = 0; n < kCatchUpFrameLimit && running() && !quit_ && !paused_; ++n) {
        // Nothing scheduled still runs a frame: update() may be what the condition waits on.
        const double d = nextDeadline();
        frame(d <= 0 || d == kInf ? kFrame : std::max(d, 1e-6));
    }
}

// Inline in frame(), its one caller: it runs every frame.
inline void Engine::runUpdates() {
    // A frame that starts without a key never gets one (updates only take keys), so its key-only
    // components are passed over as a whole: the other list holds the rest in the same order.
    const std::vector<Component*>& list = input_.anyKeyThisFrame() ? updaters_ : everyFrame_;
    const size_t n = list.size();  // components added now update from the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->destroyed_ || !c->started_ || !c->enabledHooked_) continue;
        if (c->keysOnly_ && !input_.anyKeyThisFrame()) continue;
        c->update();
        if (c->noUpdate_) dropUpdater(*c);
    }
    if (updatersDirty_) compactUpdaters();
}

void Engine::frame(double realDt) {
    realDt = std::max(0.0, realDt);
    time_.wallTime += realDt;
    realDt *= time_.speed * rate_;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.deltaTime = realDt * time_.timeScale;
    time_.realTime += realDt;
    time_.gameTime += time_.deltaTime;
    scheduler_.setFrame(time_.frameCount);

    input_.beginFrame();
    if (services_.http->mayHaveWork()) services_.http->poll();
    if (services_.playGames->mayHaveWork()) services_.playGames->poll();
    // Physics only once a whole step is owed (before that nothing would step, whoever listens);
    // with nobody listening the steps owed are dropped at once and the grid keeps its phase.
    physicsAccumulator_ += time_.deltaTime;
    if (time_.fixedDeltaTime > 0 && physicsAccumulator_ + kEpsilon >= time_.fixedDeltaTime) {
        if (fixedUpdaters_.empty() && !scheduler_.hasPhysicsWaiters())
            physicsAccumulator_ = dropWholeSteps(physicsAccumulator_, time_.fixedDeltaTime);
        else
            runPhysics();
    }
    if (scenes_.loadPending()) {
        destroySceneContent();
        collectDestroyed();
        input_.clear();
        scenes_.applyPending(*sceneRoot_);
    }
    if (!pendingStart_.empty()) runStarts();
    runUpdates();
    keyFocus_.update(input_, *sceneRoot_, *persistentRoot_);
    scheduler_.runDue(time_.realTime, time_.gameTime);
    tweens_.step(time_.deltaTime, time_.unscaledDeltaTime);
    if (collectPending_) collectDestroyed();
}

void Engine::destroySceneContent() {
    for (auto& ch : sceneRoot_->children()) ch->destroy();
    for (auto& c : sceneRoot_->components()) c->destroy();
}

void Engine::runPhysics() {
    const double fixed = time_.fixedDeltaTime;
    const double frameDelta = time_.deltaTime;
    while (physicsAccumulator_ + kEpsilon >= fixed) {
        physicsAccumulator_ = std::max(0.0, physicsAccumulator_ - fixed);
        time_.deltaTime = fixed;
        const size_t n = fixedUpdaters_.size();
        bool ran = false;
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdaters_[i];
            if (!c || c->destroyed_ || !c->started_ || !c->enabledHooked_) continue;
            ran = true;
            c->fixedUpdate();
            if (c->noFixedUpdate_ && c->fixedSlot_ >= 0) {
                fixedUpdaters_[c->fixedSlot_] = nullptr;
                c->fixedSlot_ = -1;
                fixedDirty_ = true;
            }
        }
        if (fixedDirty_) {
            compact(fixedUpdaters_, &Component::fixedSlot_);
            fixedDirty_ = false;
        }
        scheduler_.runPhysicsWaiters();
        // Components that have not started (inactive nodes) cannot run before the next frame's
        // starts, so a step that ran nobody ends the stepping like an empty list does.
        if ((fixedUpdaters_.empty() || !ran) && !scheduler_.hasPhysicsWaiters()) {
            physicsAccumulator_ = dropWholeSteps(physicsAccumulator_, fixed);
            break;
        }
    }
    time_.deltaTime = frameDelta;
}

void Engine::runStarts() {
    // start() may create components; those start in this same phase, before any update.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        // The batch swaps storage with the queue, so neither is allocated again frame after frame.
        startBatch_.swap(pendingStart_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (!c) continue;
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->enabledHooked_) continue;  // re-queued when enabled again
            c->started_ = true;
            if (c->hears(kHookStart)) c->start();
        }
        startBatch_.clear();
    }
}

void Engine::compactUpdaters() {
    compact(updaters_, &Component::updateSlot_);
    compact(everyFrame_, &Component::everySlot_);
    updatersDirty_ = false;
}

void Engine::collectDestroyed() {
    // onDestroy may destroy more: repeat until nothing is left. Pointers in the lists stay
    // valid until their own round frees them (a node made or destroyed under a dying node is
    // freed with it and never queued on its own). The working lists are members that keep their
    // storage, since a scene frees nodes every few frames. A call from a hook while they are in
    // use returns at once: what it would free is freed by the rounds already running.
    if (collecting_) return;
    collecting_ = true;
    std::vector<Node*>& nodes = roundNodes_;
    std::vector<Component*>& comps = roundComponents_;
    std::vector<Node*>& tops = roundTops_;
    std::vector<Node*>& stack = walkStack_;
    for (int round = 0; round < 64 && (!collectNodes_.empty() || !collectComponents_.empty()); ++round) {
        nodes.clear();
        comps.clear();
        nodes.swap(collectNodes_);
        comps.swap(collectComponents_);

        // Components destroyed alone, on nodes that live on.
        for (Component* c : comps) {
            if (c->node_->isDestroyed() || c->destroyHooked_) continue;
            c->destroyHooked_ = true;
            if (c->hears(kHookOnDestroy)) c->onDestroy();
        }
        // Only the topmost of the destroyed nodes: the others go with them. (The topmost
        // destroyed ancestor of any destroyed node was queued, in this round or with it.)
        tops.clear();
        for (Node* n : nodes) {
            bool covered = false;
            for (Node* p = n->parent(); p && !covered; p = p->parent()) covered = p->isDestroyed();
            if (!covered) tops.push_back(n);
        }
        std::vector<Node*>& subtree = walkOrder_;
        for (Node* top : tops) {
            subtree.clear();
            stack.assign(1, top);
            while (!stack.empty()) {
                Node* n = stack.back();
                stack.pop_back();
                subtree.push_back(n);
                for (auto& ch : n->children()) stack.push_back(ch.get());
            }
            for (Node* n : subtree)
                for (size_t i = 0; i < n->components().size(); ++i) {
                    Component& c = *n->components()[i];
                    if (c.destroyHooked_) continue;
                    c.destroyHooked_ = true;
                    if (c.hears(kHookOnDestroy)) c.onDestroy();
                }
        }
        // Free: first components alone, then whole subtrees. No start queue may keep them.
        if (!pendingStart_.empty() || !startBatch_.empty())
            clearQueuedStarts([](const Component& queued, const Component*) { return queued.destroyed_; }, nullptr);
        for (Component* c : comps) {
            Node* owner = c->node_;
            if (owner->isDestroyed()) continue;
            untrackComponent(*c);
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        // A destroyed node's components left the frame lists when they were unhooked (markDestroyed
        // unhooks each one, and a destroyed component is never tracked again), so a subtree is
        // freed without walking it.
        for (Node* top : tops) {
            Node* parent = top->parent();
            if (!parent) continue;
            auto& sib = parent->children_;
            auto it = std::find_if(sib.begin(), sib.end(), [top](auto& u) { return u.get() == top; });
            if (it != sib.end()) sib.erase(it);  // frees the subtree
        }
    }
    nodes.clear();
    comps.clear();
    tops.clear();
    collecting_ = false;
    if (updatersDirty_) compactUpdaters();
    if (fixedDirty_) {
        compact(fixedUpdaters_, &Component::fixedSlot_);
        fixedDirty_ = false;
    }
    collectPending_ = !collectNodes_.empty() || !collectComponents_.empty();
}

double Engine::nextDeadline() const {
    if (paused_) return kInf;
    if (scenes_.loadPending() || !pendingStart_.empty() || collectPending_ || input_.hasQueued() ||
        input_.backQueued() || (services_.http->mayHaveWork() && services_.http->busy()) ||
        (services_.playGames->mayHaveWork() && services_.playGames->busy()))
        return 0;
    double d = scheduler_.nextDeadline(time_.realTime, time_.gameTime, time_.timeScale);
    if (d <= 0) return 0;
    d = std::min(d, tweens_.nextDeadline(time_.timeScale));
    if (scheduler_.hasPhysicsWaiters() && time_.timeScale > 0)
        d = std::min(d, std::max(0.0, time_.fixedDeltaTime - physicsAccumulator_) / time_.timeScale);
    // The clocks run `speed` times as fast as the wall.
    return time_.speed == 1 ? d : d / time_.speed;
}

void Engine::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    forEachComponent([paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::quit() {
    if (quit_) return;
    quit_ = true;
    forEachComponent([](Component& c) { c.onApplicationQuit(); });
}

namespace {
// Replaces a part of the engine by a new one of its kind, as a new engine has it.
template <class T>
void renew(T& part) {
    std::destroy_at(&part);
    std::construct_at(&part);
}
}  // namespace

void Engine::restart(Services services) {
    destroyAllContent();
    scheduler_.clear();
    tweens_.clear();
    sceneRoot_ = std::make_unique<Node>("Scene");
    persistentRoot_ = std::make_unique<Node>("Persistent");
    renew(scheduler_);
    renew(tweens_);
    renew(input_);
    renew(keyFocus_);
    scenes_.restart();
    time_ = Time{};
    physicsAccumulator_ = 0;
    pendingStart_.clear();
    updaters_.clear();
    everyFrame_.clear();
    fixedUpdaters_.clear();
    updatersDirty_ = fixedDirty_ = false;
    collectNodes_.clear();
    collectComponents_.clear();
    collectPending_ = paused_ = quit_ = false;
    catchUp_ = nullptr;
    rate_ = 1;
    nobodyWatching_ = false;
    fillMissing(services);
    services_ = std::move(services);
}

}  // namespace engine
