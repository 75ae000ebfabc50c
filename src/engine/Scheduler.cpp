#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <utility>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

namespace detail {

// What both kinds of record share: the id that names it, its owner and its place in the owner's list.
struct Record {
    uint64_t id = 0;  // 0 once dropped; ids never repeat, so a stale wait or firing never matches
    const void* ownerKey = nullptr;
    Record* prevOwned = nullptr;
    Record* nextOwned = nullptr;
    size_t indexSlot = 0;  // place in the scheduler's id index
    bool isTimer = false;
};

struct TaskRoot : Record {
    static void* operator new(std::size_t bytes) { return blockpool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { blockpool::release(p, bytes); }

    Task::Handle top;  // outermost frame; owns nested frames through their Task temporaries
    AliveWatch owner;
    // Drawn afresh from the scheduler on every resume and cleared when the record is dropped, so
    // it names one wait of one sequence: a stale wait never matches.
    uint64_t waitToken = 0;
    std::coroutine_handle<> waitingAt;  // the frame that made the timed wait now queued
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

using detail::Record;
using detail::TaskRoot;

namespace {

struct Timer : Record {
    static void* operator new(std::size_t bytes) { return blockpool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { blockpool::release(p, bytes); }

    AliveWatch owner;
    double rate = -1;  // < 0: once
    std::function<void()> fn;
    std::string name;
    bool firing = false;  // fn is running: the record (and fn) outlive a cancel until it returns
};

// The records of each owner, in the order they were made, as a list through the records; the
// ends of each list are kept by owner. Only components that ever scheduled something ask on their
// way out, so an owner with no list is answered by one lookup. An owner's ends stay while it lives
// (most start and end one sequence after another) and go with its last record once it has gone.
class OwnerTable {
public:
    Record* head(const void* key) const {
        if (ends_.empty()) return nullptr;
        auto it = ends_.find(key);
        return it == ends_.end() ? nullptr : it->second.head;
    }

    void link(Record* r) {
        Ends& e = ends_[r->ownerKey];
        r->prevOwned = e.tail;
        r->nextOwned = nullptr;
        if (e.tail) e.tail->nextOwned = r;
        else e.head = r;
        e.tail = r;
    }

    void unlink(Record* r, bool ownerGone) {
        auto it = ends_.find(r->ownerKey);
        if (it == ends_.end()) return;  // not listed
        Ends& e = it->second;
        if (r->prevOwned) r->prevOwned->nextOwned = r->nextOwned;
        else e.head = r->nextOwned;
        if (r->nextOwned) r->nextOwned->prevOwned = r->prevOwned;
        else e.tail = r->prevOwned;
        r->prevOwned = r->nextOwned = nullptr;
        if (!e.head && ownerGone) ends_.erase(it);
    }

    void clear() { ends_.clear(); }

private:
    struct Ends {
        Record* head = nullptr;
        Record* tail = nullptr;
    };
    std::unordered_map<const void*, Ends, std::hash<const void*>, std::equal_to<>,
                       blockpool::Allocator<std::pair<const void* const, Ends>>>
        ends_;
};

// Records by id, for stop(id) and cancel(id): ids only grow, so appending keeps the list sorted.
// A dropped record leaves a hole at the place it knows, which a later compaction closes.
class IdIndex {
public:
    void add(Record* r) {
        r->indexSlot = list_.size();
        list_.push_back({r->id, r});
    }
    Record* find(uint64_t id) const {
        auto it = lowerBound(id);
        return it != list_.end() && it->first == id ? it->second : nullptr;
    }
    void remove(Record* r) {
        if (r->indexSlot >= list_.size()) return;
        auto& e = list_[r->indexSlot];
        if (e.second != r) return;
        e.second = nullptr;
        if (++holes_ > 32 && holes_ * 2 > list_.size()) compact();
    }
    // The live records in id order.
    template <class Fn>
    void collect(Fn&& keep) const {
        for (auto& [id, r] : list_)
            if (r) keep(r);
    }
    void clear() {
        list_.clear();
        holes_ = 0;
    }

private:
    using List = std::vector<std::pair<uint64_t, Record*>>;
    List::const_iterator lowerBound(uint64_t id) const {
        return std::lower_bound(list_.begin(), list_.end(), id, [](const auto& e, uint64_t v) { return e.first < v; });
    }
    List::iterator lowerBound(uint64_t id) {
        return std::lower_bound(list_.begin(), list_.end(), id, [](const auto& e, uint64_t v) { return e.first < v; });
    }
    void compact() {
        std::erase_if(list_, [](const auto& e) { return e.second == nullptr; });
        for (size_t i = 0; i < list_.size(); ++i) list_[i].second->indexSlot = i;
        holes_ = 0;
    }
    List list_;
    size_t holes_ = 0;
};

// Records are reused, never freed while the scheduler lives: a wait or firing still queued for a
// dropped record can always read its id to see that it is stale.
template <class T>
class RecordPool {
public:
    T* make() {
        if (free_.empty()) {
            all_.push_back(std::make_unique<T>());
            return all_.back().get();
        }
        T* r = free_.back();
        free_.pop_back();
        return r;
    }
    void recycle(T* r) { free_.push_back(r); }

private:
    std::vector<std::unique_ptr<T>> all_;
    std::vector<T*> free_;
};
}  // namespace

struct Scheduler::Impl {
    static constexpr double kEpsilon = Scheduler::kDueSlack;

    explicit Impl(Summary& summary) : hot(summary) {}
    // One pending timed event: a sequence's wait or a delayed call (kept small: the queues move
    // entries about on every push and pop).
    struct Entry {
        double due;
        uint64_t seq;    // FIFO among equal deadlines
        uint64_t stamp;  // a sequence's wait token, or a delayed call's id, when this was queued
        uint64_t notBeforeFrame;
        Record* rec;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    // One clock's pending events, the earliest (by deadline, then registration) taken first. A
    // short queue, as a table has, is kept sorted latest first: the next event is taken off the
    // back and an insertion moves the few due before it. A long one is a binary heap (earliest at
    // the front) until it is short again; either way the same event comes next.
    class EventQueue {
    public:
        bool empty() const { return q_.empty(); }
        [[gnu::always_inline]] const Entry& next() const { return heaped_ ? q_.front() : q_.back(); }
        [[gnu::always_inline]] void push(const Entry& e) {
            if (heaped_ || q_.size() >= kSortedMost) pushHeaped(e);
            else q_.insert(std::lower_bound(q_.begin(), q_.end(), e, Later{}), e);
        }
        [[gnu::always_inline]] Entry pop() {
            const Entry e = next();
            drop();
            return e;
        }
        // Removes the next event.
        [[gnu::always_inline]] void drop() {
            if (heaped_) dropHeaped();
            else q_.pop_back();
        }
        void clear() {
            q_.clear();
            heaped_ = false;
        }

    private:
        [[gnu::noinline]] void pushHeaped(const Entry& e) {
            if (!heaped_) {
                std::make_heap(q_.begin(), q_.end(), Later{});
                heaped_ = true;
            }
            q_.push_back(e);
            std::push_heap(q_.begin(), q_.end(), Later{});
        }
        [[gnu::noinline]] void dropHeaped() {
            std::pop_heap(q_.begin(), q_.end(), Later{});
            q_.pop_back();
            if (q_.size() <= kSortedLeast) {
                std::sort(q_.begin(), q_.end(), Later{});
                heaped_ = false;
            }
        }

        static constexpr size_t kSortedMost = 64, kSortedLeast = 16;
        std::vector<Entry> q_;
        bool heaped_ = false;
    };
    struct Waiter {
        TaskRoot* root;
        uint64_t id;
        uint64_t token;
        uint64_t notBeforeFrame;
        std::coroutine_handle<> handle;
        std::function<bool()> pred;  // waitUntil only
    };

    uint64_t nextId = 1;
    uint64_t nextSeq = 1;
    uint64_t nextToken = 0;
    Summary& hot;  // the scheduler's mirror of what each frame asks
    size_t liveRoots = 0, liveTimers = 0;
    RecordPool<TaskRoot> rootPool;
    RecordPool<Timer> timerPool;
    IdIndex byId;
    OwnerTable byOwner;
    std::vector<std::pair<Record*, uint64_t>> walk;  // snapshots of owner lists, used as a stack
    EventQueue queue[2];  // indexed by Clock
    std::vector<std::pair<Clock, Entry>> deferred;  // scratch of runDue
    bool inRunDue = false;
    std::vector<Waiter> frameWaiters, untilWaiters, physicsWaiters;

    static int idx(Clock c) { return c == Clock::Game ? 1 : 0; }

    void noteTop(int c) {
        hot.top[c] = queue[c].empty() ? kInf : queue[c].next().due;
    }
    void noteFrameWaiters() { hot.frameWaiting = !frameWaiters.empty() || !untilWaiters.empty(); }

    void push(Clock c, const Entry& e) {
        queue[idx(c)].push(e);
        noteTop(idx(c));
    }

    // Takes the earliest event of one clock off its queue.
    Entry pop(int c) {
        const Entry e = queue[c].pop();
        dropDeadEnd(c);
        noteTop(c);
        return e;
    }

    static bool waiting(const TaskRoot* r, uint64_t id, uint64_t token) {
        return r->id == id && r->waitToken == token && !r->killed;
    }

    static bool entryLive(const Entry& e) {
        if (e.rec->isTimer) return e.rec->id == e.stamp;
        const auto* r = static_cast<const TaskRoot*>(e.rec);
        return r->waitToken == e.stamp && !r->killed;
    }

    static bool anyLive(const std::vector<Waiter>& list) {
        for (auto& w : list)
            if (waiting(w.root, w.id, w.token)) return true;
        return false;
    }

    // The event at the end of each queue is always a live one, so that the next deadline is a
    // real one: whatever takes an event off or drops a record whose event is there drops the dead
    // ones that come to the end after it.
    void dropDeadEnd(int c) {
        EventQueue& q = queue[c];
        while (!q.empty() && !entryLive(q.next())) q.drop();
    }

    TaskRoot* findRoot(CoroutineId id) const {
        Record* r = byId.find(id);
        return r && !r->isTimer ? static_cast<TaskRoot*>(r) : nullptr;
    }
    Timer* findTimer(TimerId id) const {
        Record* r = byId.find(id);
        return r && r->isTimer ? static_cast<Timer*>(r) : nullptr;
    }

    // Drops a record (a root's wait token is cleared first): its queued events are dead from here.
    void forget(Record& r, const AliveWatch& owner) {
        byId.remove(&r);
        byOwner.unlink(&r, owner.expired());
        r.id = 0;
        for (int c = 0; c < 2; ++c)
            if (!queue[c].empty() && queue[c].next().rec == &r) {
                dropDeadEnd(c);
                noteTop(c);
            }
    }

    void destroyRoot(TaskRoot& root) {
        root.waitToken = 0;
        root.waitingAt = {};
        forget(root, root.owner);
        --liveRoots;
        // Locals' destructors may call back into the scheduler: the record is already gone.
        if (Task::Handle top = std::exchange(root.top, {})) top.destroy();
        root.owner.reset();
        root.running = root.done = root.killed = false;
        rootPool.recycle(&root);
    }

    void resume(TaskRoot& root, std::coroutine_handle<> h) {
        if (root.killed || root.done) return;
        if (root.owner.expired()) {
            destroyRoot(root);
            return;
        }
        root.waitToken = ++nextToken;  // a resumed sequence has no timed wait queued
        root.running = true;
        h.resume();
        root.running = false;
        if (root.done || root.killed) destroyRoot(root);
    }

    void resumeWaiter(const Waiter& w) {
        if (w.root->id != w.id || w.root->waitToken != w.token) return;
        resume(*w.root, w.handle);
    }

    void recycleTimer(Timer& t) {
        t.fn = nullptr;
        t.name.clear();
        t.owner.reset();
        timerPool.recycle(&t);
    }

    void dropTimer(Timer& t) {
        forget(t, t.owner);
        --liveTimers;
        if (!t.firing) recycleTimer(t);
    }

    void fireTimer(Timer& t) {
        if (t.owner.expired()) {
            dropTimer(t);
            return;
        }
        if (t.rate < 0) {
            std::function<void()> fn = std::move(t.fn);
            dropTimer(t);
            if (fn) fn();
            return;
        }
        t.firing = true;  // fn may cancel its own timer
        if (t.fn) t.fn();
        t.firing = false;
        if (t.id == 0) recycleTimer(t);
    }

    // Takes a copy of an owner's list onto the walk stack (its records go as the walk runs);
    // returns where the copy begins.
    size_t snapshot(const void* key) {
        const size_t from = walk.size();
        for (Record* r = byOwner.head(key); r; r = r->nextOwned) walk.emplace_back(r, r->id);
        return from;
    }

    void stop(TaskRoot& root) {
        if (root.running) {
            root.killed = true;  // destroyed, with any wait it still makes, once its current resume returns
            return;
        }
        destroyRoot(root);
    }

    [[gnu::noinline]] void stopListed(const void* key) {
        const size_t from = snapshot(key);
        for (size_t i = from; i < walk.size(); ++i) {
            auto [r, id] = walk[i];
            if (!r->isTimer && r->id == id) stop(*static_cast<TaskRoot*>(r));
        }
        walk.resize(from);
    }

    [[gnu::noinline]] void cancelListed(const void* key, const std::string* name) {
        const size_t from = snapshot(key);
        for (size_t i = from; i < walk.size(); ++i) {
            auto [r, id] = walk[i];
            if (!r->isTimer || r->id != id) continue;
            auto& t = *static_cast<Timer*>(r);
            if (!name || t.name == *name) dropTimer(t);
        }
        walk.resize(from);
    }

    bool hasListed(const void* key) const { return byOwner.head(key) != nullptr; }

    bool anyDue(double realNow, double gameNow) const {
        return hot.top[0] - realNow <= kEpsilon || hot.top[1] - gameNow <= kEpsilon;
    }

    // Timed events of both clocks, earliest first. Those registered during this frame wait for
    // the next one even when already due (a zero wait still yields a frame).
    [[gnu::noinline]] void runTimed(double realNow, double gameNow);
};

void Scheduler::Impl::runTimed(double realNow, double gameNow) {
    // The deferred list keeps its storage from frame to frame (a call made from inside this one,
    // which nothing in the engine does, would use one of its own).
    std::vector<std::pair<Clock, Entry>> nested;
    auto& later = inRunDue ? nested : deferred;
    inRunDue = true;
    const double now[2] = {realNow, gameNow};
    for (;;) {
        int pick = -1;
        double best = kInf;
        for (int c = 0; c < 2; ++c) {
            const double late = hot.top[c] - now[c];  // infinite for an empty queue
            if (late <= kEpsilon && (pick < 0 || late < best)) {
                pick = c;
                best = late;
            }
        }
        if (pick < 0) break;
        const Entry e = pop(pick);
        Clock clock = pick == 1 ? Clock::Game : Clock::Real;
        if (!entryLive(e)) continue;
        if (e.notBeforeFrame > hot.frame) {
            later.emplace_back(clock, e);
            continue;
        }
        if (!e.rec->isTimer) {
            auto& root = *static_cast<TaskRoot*>(e.rec);
            resume(root, root.waitingAt);
            continue;
        }
        auto& t = *static_cast<Timer*>(e.rec);
        if (t.rate >= 0) {
            // Repeats catch up within a frame, as a jumping clock would see them one by one;
            // a zero rate fires once per frame.
            const double rate = t.rate;
            push(clock, {e.due + rate, nextSeq++, e.stamp, rate > kEpsilon ? 0 : hot.frame + 1, &t});
        }
        fireTimer(t);
    }
    // Those that went meanwhile (a call cancelled by one that fired) are not queued again.
    for (auto& [clock, e] : later)
        if (entryLive(e)) push(clock, e);
    later.clear();
    if (&later == &deferred) inRunDue = false;
}

Scheduler::Scheduler() : impl_(std::make_unique<Impl>(hot_)) {}
Scheduler::~Scheduler() { clear(); }

CoroutineId Scheduler::start(Task task, AliveWatch owner, const void* ownerKey) {
    if (!task.valid() || owner.expired()) return 0;
    Impl& m = *impl_;
    TaskRoot& r = *m.rootPool.make();
    r.id = m.nextId++;
    r.ownerKey = ownerKey;
    r.top = task.release();
    r.owner = std::move(owner);
    r.top.promise().root = &r;
    const CoroutineId id = r.id;
    m.byId.add(&r);
    m.byOwner.link(&r);
    ++m.liveRoots;
    m.resume(r, r.top);
    return id;
}

void Scheduler::stop(CoroutineId id) {
    if (TaskRoot* r = impl_->findRoot(id)) impl_->stop(*r);
}

// Every component asks on its way out, and most have nothing listed: the lists are walked out of
// line, so the common answer costs one probe.
void Scheduler::stopAll(const void* ownerKey) {
    if (impl_->hasListed(ownerKey)) impl_->stopListed(ownerKey);
}

void Scheduler::dropOwner(const void* ownerKey) {
    if (!impl_->hasListed(ownerKey)) return;
    impl_->stopListed(ownerKey);
    impl_->cancelListed(ownerKey, nullptr);
}

bool Scheduler::isRunning(CoroutineId id) const {
    const TaskRoot* r = impl_->findRoot(id);
    return r && !r->killed && !r->done;
}

TimerId Scheduler::invoke(AliveWatch owner, const void* ownerKey, double delay, double rate,
                          std::function<void()> fn, std::string name, Clock clock) {
    if (owner.expired()) return 0;
    Impl& m = *impl_;
    Timer& t = *m.timerPool.make();
    t.id = m.nextId++;
    t.ownerKey = ownerKey;
    t.isTimer = true;
    t.owner = std::move(owner);
    t.rate = rate;
    t.fn = std::move(fn);
    t.name = std::move(name);
    m.byId.add(&t);
    m.byOwner.link(&t);
    ++m.liveTimers;
    double now = Engine::tryGet() ? (clock == Clock::Game ? Engine::get().time().gameTime
                                                          : Engine::get().time().realTime)
                                  : 0.0;
    m.push(clock, {now + std::max(0.0, delay), m.nextSeq++, t.id, hot_.frame + 1, &t});
    return t.id;
}

void Scheduler::cancel(TimerId id) {
    if (Timer* t = impl_->findTimer(id)) impl_->dropTimer(*t);
}

void Scheduler::cancelAll(const void* ownerKey) {
    if (impl_->hasListed(ownerKey)) impl_->cancelListed(ownerKey, nullptr);
}

void Scheduler::cancel(const void* ownerKey, const std::string& name) {
    if (impl_->hasListed(ownerKey)) impl_->cancelListed(ownerKey, &name);
}

bool Scheduler::isInvoking(const void* ownerKey, const std::string& name) const {
    for (const Record* r = impl_->byOwner.head(ownerKey); r; r = r->nextOwned)
        if (r->isTimer && (name.empty() || static_cast<const Timer*>(r)->name == name)) return true;
    return false;
}

void Scheduler::waitTime(TaskRoot* root, std::coroutine_handle<> h, double seconds, Clock clock) {
    if (!root) {
        log::error("a wait ran outside a started sequence; it never resumes");
        return;
    }
    const Time& t = Engine::get().time();
    double now = clock == Clock::Game ? t.gameTime : t.realTime;
    root->waitingAt = h;
    impl_->push(clock, {now + std::max(0.0, seconds), impl_->nextSeq++, root->waitToken, hot_.frame + 1, root});
}

void Scheduler::waitFrame(TaskRoot* root, std::coroutine_handle<> h) {
    if (!root) return;
    impl_->frameWaiters.push_back({root, root->id, root->waitToken, hot_.frame + 1, h, {}});
    hot_.frameWaiting = true;
}

void Scheduler::waitPhysics(TaskRoot* root, std::coroutine_handle<> h) {
    if (!root) return;
    impl_->physicsWaiters.push_back({root, root->id, root->waitToken, 0, h, {}});
    hot_.physicsWaiting = true;
}

void Scheduler::waitUntil(TaskRoot* root, std::coroutine_handle<> h, std::function<bool()> pred) {
    if (!root) return;
    impl_->untilWaiters.push_back({root, root->id, root->waitToken, hot_.frame + 1, h, std::move(pred)});
    hot_.frameWaiting = true;
}

void Scheduler::runPhysicsWaiters() {
    if (impl_->physicsWaiters.empty()) return;
    auto batch = std::move(impl_->physicsWaiters);
    impl_->physicsWaiters.clear();
    hot_.physicsWaiting = false;  // until a resumed sequence waits again
    for (auto& w : batch) impl_->resumeWaiter(w);
}

void Scheduler::runDueNow(double realNow, double gameNow) {
    Impl& m = *impl_;
    if (!m.frameWaiters.empty()) {
        auto batch = std::move(m.frameWaiters);
        m.frameWaiters.clear();
        m.noteFrameWaiters();
        for (auto& w : batch) {
            if (w.notBeforeFrame > hot_.frame) {
                m.frameWaiters.push_back(std::move(w));
                hot_.frameWaiting = true;
            } else {
                m.resumeWaiter(w);
            }
        }
    }
    if (!m.untilWaiters.empty()) {
        auto batch = std::move(m.untilWaiters);
        m.untilWaiters.clear();
        m.noteFrameWaiters();
        for (auto& w : batch) {
            if (w.root->id != w.id || w.root->waitToken != w.token) continue;
            if (w.notBeforeFrame <= hot_.frame && (!w.pred || w.pred())) {
                m.resumeWaiter(w);
            } else {
                m.untilWaiters.push_back(std::move(w));
                hot_.frameWaiting = true;
            }
        }
    }

    if (m.anyDue(realNow, gameNow)) m.runTimed(realNow, gameNow);
}

double Scheduler::nextDeadlineNow(double realNow, double gameNow, double timeScale) const {
    Impl& m = *impl_;
    if (hot_.frameWaiting && (Impl::anyLive(m.frameWaiters) || Impl::anyLive(m.untilWaiters))) return 0;
    return timedDeadline(realNow, gameNow, timeScale);
}

size_t Scheduler::sequenceCount() const { return impl_->liveRoots; }
size_t Scheduler::timerCount() const { return impl_->liveTimers; }

void Scheduler::clear() {
    Impl& m = *impl_;
    // Sequences first, then delayed calls. Frames' destructors may start more: go on until none
    // is left.
    std::vector<std::pair<Record*, uint64_t>> all;
    for (int round = 0; round < 64 && m.liveRoots + m.liveTimers > 0; ++round) {
        all.clear();
        m.byId.collect([&](Record* r) {
            if (!r->isTimer) all.emplace_back(r, r->id);
        });
        m.byId.collect([&](Record* r) {
            if (r->isTimer) all.emplace_back(r, r->id);
        });
        for (auto [r, id] : all) {
            if (r->id != id) continue;
            if (r->isTimer) m.dropTimer(*static_cast<Timer*>(r));
            else m.destroyRoot(*static_cast<TaskRoot*>(r));
        }
    }
    m.byId.clear();
    m.byOwner.clear();
    for (auto& q : m.queue) q.clear();
    m.frameWaiters.clear();
    m.untilWaiters.clear();
    m.physicsWaiters.clear();
    for (int c = 0; c < 2; ++c) m.noteTop(c);
    m.noteFrameWaiters();
    hot_.physicsWaiting = false;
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
