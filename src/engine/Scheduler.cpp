#include "engine/Scheduler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Deadlines reached by jumping the clock land within rounding of "now".
constexpr double kEpsilon = 1e-9;
}  // namespace

namespace detail {

struct TaskRoot {
    static void* operator new(std::size_t bytes) { return blockpool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { blockpool::release(p, bytes); }

    CoroutineId id = 0;
    Task::Handle top;  // outermost frame; owns nested frames through their Task temporaries
    AliveWatch owner;
    const void* ownerKey = nullptr;
    uint64_t waitToken = 0;  // bumped on every resume: stale wait records are skipped
    bool running = false;
    bool done = false;
    bool killed = false;
};

void markRootDone(TaskRoot* root) noexcept {
    if (root) root->done = true;
}

void reportTaskException() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("timed sequence threw: {}", e.what());
    } catch (...) {
        log::error("timed sequence threw an unknown exception");
    }
}

}  // namespace detail

using detail::TaskRoot;

namespace {
// The records of sequences and calls come and go by the dozen each hand: map nodes and lists come
// from the block pools.
template <class K, class V>
using PooledMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, blockpool::Allocator<std::pair<const K, V>>>;
using IdList = std::vector<uint64_t, blockpool::Allocator<uint64_t>>;

// Ids of the sequences and calls of each owner. Every component asks on its way out whether it
// has any, and most never had one: a count of listed owners per hash slot answers those without a
// map lookup (a zero slot means none; a non-zero one is then looked up).
class OwnerIndex {
public:
    const IdList* find(const void* key) const {
        if (slots_[slotOf(key)] == 0) return nullptr;
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    void add(const void* key, uint64_t id) {
        auto [it, inserted] = map_.try_emplace(key);
        if (inserted) ++slots_[slotOf(key)];
        it->second.push_back(id);
    }
    void remove(const void* key, uint64_t id) {
        if (slots_[slotOf(key)] == 0) return;
        auto it = map_.find(key);
        if (it == map_.end()) return;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
        if (!v.empty()) return;
        --slots_[slotOf(key)];
        map_.erase(it);
    }
    void clear() {
        map_.clear();
        slots_.fill(0);
    }

private:
    static constexpr size_t kSlots = 1024;
    static size_t slotOf(const void* key) {
        const auto v = reinterpret_cast<uintptr_t>(key);
        return ((v >> 4) ^ (v >> 14)) & (kSlots - 1);  // blocks are 16-byte aligned: the low bits say nothing
    }
    PooledMap<const void*, IdList> map_;
    std::array<uint32_t, kSlots> slots_{};
};
}  // namespace

struct Scheduler::Impl {
    struct Timer {
        TimerId id;
        AliveWatch owner;
        const void* ownerKey;
        double rate;  // < 0: once
        std::function<void()> fn;
        std::string name;
        Clock clock;
    };
    // One pending timed event: a sequence's wait or a delayed call.
    struct Entry {
        double due;
        uint64_t seq;  // FIFO among equal deadlines
        uint64_t id;
        uint64_t token;  // sequences only
        uint64_t notBeforeFrame;
        std::coroutine_handle<> handle;  // null for delayed calls
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct Waiter {
        uint64_t id;
        uint64_t token;
        uint64_t notBeforeFrame;
        std::coroutine_handle<> handle;
        std::function<bool()> pred;  // waitUntil only
    };

    uint64_t nextId = 1;
    uint64_t nextSeq = 1;
    uint64_t frame = 0;
    PooledMap<CoroutineId, std::unique_ptr<TaskRoot>> roots;
    PooledMap<TimerId, std::shared_ptr<Timer>> timers;
    OwnerIndex byOwner;  // roots and timers per owner
    std::vector<Entry> heap[2];  // indexed by Clock
    std::vector<Waiter> frameWaiters, untilWaiters, physicsWaiters;

    static int idx(Clock c) { return c == Clock::Game ? 1 : 0; }

    void push(Clock c, Entry e) {
        auto& h = heap[idx(c)];
        h.push_back(std::move(e));
        std::push_heap(h.begin(), h.end(), Later{});
    }

    bool entryLive(const Entry& e) const {
        if (e.handle) {
            auto it = roots.find(e.id);
            return it != roots.end() && it->second->waitToken == e.token && !it->second->killed;
        }
        return timers.count(e.id) != 0;
    }

    bool anyLive(const std::vector<Waiter>& list) const {
        for (auto& w : list) {
            auto it = roots.find(w.id);
            if (it != roots.end() && it->second->waitToken == w.token && !it->second->killed) return true;
        }
        return false;
    }

    // Drops dead records from the top of both heaps so the next deadline is a real one.
    void pruneTops() {
        for (auto& h : heap)
            while (!h.empty() && !entryLive(h.front())) {
                std::pop_heap(h.begin(), h.end(), Later{});
                h.pop_back();
            }
    }

    void unlinkOwner(const void* key, uint64_t id) { byOwner.remove(key, id); }

    void destroyRoot(CoroutineId id) {
        auto it = roots.find(id);
        if (it == roots.end()) return;
        std::unique_ptr<TaskRoot> root = std::move(it->second);
        roots.erase(it);
        unlinkOwner(root->ownerKey, id);
        // Locals' destructors may call back into the scheduler: the record is already gone.
        if (root->top) root->top.destroy();
    }

    void resume(TaskRoot& root, std::coroutine_handle<> h) {
        if (root.killed || root.done) return;
        if (root.owner.expired()) {
            destroyRoot(root.id);
            return;
        }
        ++root.waitToken;
        root.running = true;
        h.resume();
        root.running = false;
        if (root.done || root.killed) destroyRoot(root.id);
    }

    void resumeWaiter(const Waiter& w) {
        auto it = roots.find(w.id);
        if (it == roots.end() || it->second->waitToken != w.token) return;
        resume(*it->second, w.handle);
    }

    void fireTimer(TimerId id) {
        auto it = timers.find(id);
        if (it == timers.end()) return;
        std::shared_ptr<Timer> t = it->second;  // keeps fn alive even if it cancels itself
        if (t->owner.expired()) {
            unlinkOwner(t->ownerKey, id);
            timers.erase(it);
            return;
        }
        if (t->rate < 0) {
            unlinkOwner(t->ownerKey, id);
            timers.erase(it);
        }
        if (t->fn) t->fn();
    }

    void cancelTimer(TimerId id) {
        auto it = timers.find(id);
        if (it == timers.end()) return;
        unlinkOwner(it->second->ownerKey, id);
        timers.erase(it);
    }

    // The owner's list changes as its records go: these walk a copy.
    [[gnu::noinline]] void stopListed(IdList ids) {
        for (uint64_t id : ids)
            if (roots.count(id)) stop(id);
    }
    [[gnu::noinline]] void cancelListed(IdList ids) {
        for (uint64_t id : ids)
            if (timers.count(id)) cancelTimer(id);
    }

    void stop(CoroutineId id) {
        auto it = roots.find(id);
        if (it == roots.end()) return;
        if (it->second->running) {
            it->second->killed = true;  // destroyed once its current resume returns
            return;
        }
        destroyRoot(id);
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() { clear(); }

CoroutineId Scheduler::start(Task task, AliveWatch owner, const void* ownerKey) {
    if (!task.valid() || owner.expired()) return 0;
    auto root = std::make_unique<TaskRoot>();
    root->id = impl_->nextId++;
    root->top = task.release();
    root->owner = std::move(owner);
    root->ownerKey = ownerKey;
    root->top.promise().root = root.get();
    TaskRoot& r = *root;
    CoroutineId id = r.id;
    impl_->roots.emplace(id, std::move(root));
    impl_->byOwner.add(ownerKey, id);
    impl_->resume(r, r.top);
    return id;
}

void Scheduler::stop(CoroutineId id) { impl_->stop(id); }

// Every component asks both on its way out, and most have nothing listed: the lists are walked
// out of line, so the common answer costs a slot check.
void Scheduler::stopAll(const void* ownerKey) {
    if (const IdList* listed = impl_->byOwner.find(ownerKey)) impl_->stopListed(*listed);
}

bool Scheduler::isRunning(CoroutineId id) const {
    auto it = impl_->roots.find(id);
    return it != impl_->roots.end() && !it->second->killed && !it->second->done;
}

TimerId Scheduler::invoke(AliveWatch owner, const void* ownerKey, double delay, double rate,
                          std::function<void()> fn, std::string name, Clock clock) {
    if (owner.expired()) return 0;
    TimerId id = impl_->nextId++;
    auto t = std::allocate_shared<Impl::Timer>(blockpool::Allocator<Impl::Timer>{},
                                               Impl::Timer{id, std::move(owner), ownerKey, rate, std::move(fn),
                                                           std::move(name), clock});
    impl_->timers.emplace(id, std::move(t));
    impl_->byOwner.add(ownerKey, id);
    double now = Engine::tryGet() ? (clock == Clock::Game ? Engine::get().time().gameTime
                                                          : Engine::get().time().realTime)
                                  : 0.0;
    impl_->push(clock, {now + std::max(0.0, delay), impl_->nextSeq++, id, 0, impl_->frame + 1, {}});
    return id;
}

void Scheduler::cancel(TimerId id) { impl_->cancelTimer(id); }

void Scheduler::cancelAll(const void* ownerKey) {
    if (const IdList* listed = impl_->byOwner.find(ownerKey)) impl_->cancelListed(*listed);
}

void Scheduler::cancel(const void* ownerKey, const std::string& name) {
    const IdList* listed = impl_->byOwner.find(ownerKey);
    if (!listed) return;
    const IdList ids = *listed;
    for (uint64_t id : ids) {
        auto t = impl_->timers.find(id);
        if (t != impl_->timers.end() && t->second->name == name) cancel(id);
    }
}

bool Scheduler::isInvoking(const void* ownerKey, const std::string& name) const {
    const IdList* listed = impl_->byOwner.find(ownerKey);
    if (!listed) return false;
    for (uint64_t id : *listed) {
        auto t = impl_->timers.find(id);
        if (t != impl_->timers.end() && (name.empty() || t->second->name == name)) return true;
    }
    return false;
}

void Scheduler::waitTime(TaskRoot* root, std::coroutine_handle<> h, double seconds, Clock clock) {
    if (!root) {
        log::error("a wait ran outside a started sequence; it never resumes");
        return;
    }
    const Time& t = Engine::get().time();
    double now = clock == Clock::Game ? t.gameTime : t.realTime;
    impl_->push(clock, {now + std::max(0.0, seconds), impl_->nextSeq++, root->id, root->waitToken,
                        impl_->frame + 1, h});
}

void Scheduler::waitFrame(TaskRoot* root, std::coroutine_handle<> h) {
    if (!root) return;
    impl_->frameWaiters.push_back({root->id, root->waitToken, impl_->frame + 1, h, {}});
}

void Scheduler::waitPhysics(TaskRoot* root, std::coroutine_handle<> h) {
    if (!root) return;
    impl_->physicsWaiters.push_back({root->id, root->waitToken, 0, h, {}});
}

void Scheduler::waitUntil(TaskRoot* root, std::coroutine_handle<> h, std::function<bool()> pred) {
    if (!root) return;
    impl_->untilWaiters.push_back({root->id, root->waitToken, impl_->frame + 1, h, std::move(pred)});
}

void Scheduler::setFrame(uint64_t frame) { impl_->frame = frame; }

void Scheduler::runPhysicsWaiters() {
    if (impl_->physicsWaiters.empty()) return;
    auto batch = std::move(impl_->physicsWaiters);
    impl_->physicsWaiters.clear();
    for (auto& w : batch) impl_->resumeWaiter(w);
}

void Scheduler::runDue(double realNow, double gameNow) {
    Impl& m = *impl_;
    if (!m.frameWaiters.empty()) {
        auto batch = std::move(m.frameWaiters);
        m.frameWaiters.clear();
        for (auto& w : batch) {
            if (w.notBeforeFrame > m.frame) m.frameWaiters.push_back(std::move(w));
            else m.resumeWaiter(w);
        }
    }
    if (!m.untilWaiters.empty()) {
        auto batch = std::move(m.untilWaiters);
        m.untilWaiters.clear();
        for (auto& w : batch) {
            auto it = m.roots.find(w.id);
            if (it == m.roots.end() || it->second->waitToken != w.token) continue;
            if (w.notBeforeFrame <= m.frame && (!w.pred || w.pred())) m.resumeWaiter(w);
            else m.untilWaiters.push_back(std::move(w));
        }
    }

    // Timed events of both clocks, earliest first. Those registered during this frame wait for
    // the next one even when already due (a zero wait still yields a frame).
    std::vector<std::pair<Clock, Impl::Entry>> deferred;
    const double now[2] = {realNow, gameNow};
    for (;;) {
        int pick = -1;
        double best = kInf;
        for (int c = 0; c < 2; ++c) {
            auto& h = m.heap[c];
            if (h.empty()) continue;
            double late = h.front().due - now[c];
            if (late <= kEpsilon && (pick < 0 || late < best)) {
                pick = c;
                best = late;
            }
        }
        if (pick < 0) break;
        auto& h = m.heap[pick];
        std::pop_heap(h.begin(), h.end(), Impl::Later{});
        Impl::Entry e = std::move(h.back());
        h.pop_back();
        Clock clock = pick == 1 ? Clock::Game : Clock::Real;
        if (!m.entryLive(e)) continue;
        if (e.notBeforeFrame > m.frame) {
            deferred.emplace_back(clock, std::move(e));
            continue;
        }
        if (e.handle) {
            auto it = m.roots.find(e.id);
            m.resume(*it->second, e.handle);
            continue;
        }
        auto t = m.timers.find(e.id);
        if (t->second->rate >= 0) {
            // Repeats catch up within a frame, as a jumping clock would see them one by one;
            // a zero rate fires once per frame.
            double rate = t->second->rate;
            m.push(clock, {e.due + rate, m.nextSeq++, e.id, 0, rate > kEpsilon ? 0 : m.frame + 1, {}});
        }
        m.fireTimer(e.id);
    }
    for (auto& [clock, e] : deferred) m.push(clock, std::move(e));
}

double Scheduler::nextDeadline(double realNow, double gameNow, double timeScale) const {
    Impl& m = *impl_;
    if (m.anyLive(m.frameWaiters) || m.anyLive(m.untilWaiters)) return 0;
    m.pruneTops();
    double d = kInf;
    if (!m.heap[0].empty()) d = m.heap[0].front().due - realNow;
    if (!m.heap[1].empty() && timeScale > 0) d = std::min(d, (m.heap[1].front().due - gameNow) / timeScale);
    return std::max(0.0, d);
}

bool Scheduler::hasPhysicsWaiters() const { return !impl_->physicsWaiters.empty(); }
size_t Scheduler::sequenceCount() const { return impl_->roots.size(); }
size_t Scheduler::timerCount() const { return impl_->timers.size(); }

void Scheduler::clear() {
    Impl& m = *impl_;
    while (!m.roots.empty()) m.destroyRoot(m.roots.begin()->first);
    m.timers.clear();
    m.byOwner.clear();
    for (auto& h : m.heap) h.clear();
    m.frameWaiters.clear();
    m.untilWaiters.clear();
    m.physicsWaiters.clear();
}

// --- awaitables ----------------------------------------------------------------------------

void WaitSeconds::await_suspend(Task::Handle h) const {
    Engine::get().scheduler().waitTime(h.promise().root, h, seconds, game ? Clock::Game : Clock::Real);
}

void NextFrame::await_suspend(Task::Handle h) const { Engine::get().scheduler().waitFrame(h.promise().root, h); }

void NextPhysicsStep::await_suspend(Task::Handle h) const {
    Engine::get().scheduler().waitPhysics(h.promise().root, h);
}

void WaitUntil::await_suspend(Task::Handle h) const {
    Engine::get().scheduler().waitUntil(h.promise().root, h, pred);
}

}  // namespace engine
