#pragma once
// Runs started sequences and delayed / repeating calls on the two clocks.
#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // Starts a sequence owned by `owner` (ownerKey groups it for stopAll). Runs it now up to
    // its first wait. Returns an id for stop().
    CoroutineId start(Task task, AliveWatch owner, const void* ownerKey);
    void stop(CoroutineId id);
    void stopAll(const void* ownerKey);
    // stopAll and cancelAll in one: what a departing owner calls.
    void dropOwner(const void* ownerKey);
    bool isRunning(CoroutineId id) const;

    // Delayed call; rate < 0 means once, otherwise it repeats every `rate` seconds.
    TimerId invoke(AliveWatch owner, const void* ownerKey, double delay, double rate, std::function<void()> fn,
                   std::string name, Clock clock);
    void cancel(TimerId id);
    void cancelAll(const void* ownerKey);
    void cancel(const void* ownerKey, const std::string& name);
    bool isInvoking(const void* ownerKey, const std::string& name) const;

    // --- used by the awaitables --------------------------------------------------
    void waitTime(detail::TaskRoot* root, std::coroutine_handle<> h, double seconds, Clock clock);
    void waitFrame(detail::TaskRoot* root, std::coroutine_handle<> h);
    void waitPhysics(detail::TaskRoot* root, std::coroutine_handle<> h);
    void waitUntil(detail::TaskRoot* root, std::coroutine_handle<> h, std::function<bool()> pred);

    // --- driven by the engine's frame ----------------------------------------------
    // The frame now running: waits registered during frame n resume at frame n + 1 at the earliest.
    void setFrame(uint64_t frame) { hot_.frame = frame; }
    // Resumes every sequence waiting for a physics step.
    void runPhysicsWaiters();
    // Resumes frame waiters, due timed waits and due delayed calls (real now / game now). Most
    // frames have none of them: that answer is read here without leaving the frame.
    void runDue(double realNow, double gameNow) {
        if (hot_.frameWaiting || hot_.top[0] - realNow <= kDueSlack || hot_.top[1] - gameNow <= kDueSlack)
            runDueNow(realNow, gameNow);
    }
    // Seconds of real time until the next timed event (infinity when none; 0 when a sequence
    // waits for the next frame or a predicate). Game-time deadlines convert through timeScale.
    double nextDeadline(double realNow, double gameNow, double timeScale) const {
        if (hot_.frameWaiting) return nextDeadlineNow(realNow, gameNow, timeScale);
        return timedDeadline(realNow, gameNow, timeScale);
    }
    // Whether any sequence waits for a physics step.
    bool hasPhysicsWaiters() const { return hot_.physicsWaiting; }
    // Count of live sequences and delayed calls (for tests and benchmarks).
    size_t sequenceCount() const;
    size_t timerCount() const;
    // Destroys everything (engine shutdown).
    void clear();

    struct Impl;

private:
    // Deadlines reached by jumping the clock land within rounding of "now".
    static constexpr double kDueSlack = 1e-9;

    // What every frame asks, mirrored by the implementation whenever it changes.
    struct Summary {
        uint64_t frame = 0;
        // The deadline of the next event of each clock's queue (infinity when empty).
        double top[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        bool frameWaiting = false;    // a sequence waits for the next frame or for a condition
        bool physicsWaiting = false;  // a sequence waits for a physics step
    };

    void runDueNow(double realNow, double gameNow);
    double nextDeadlineNow(double realNow, double gameNow, double timeScale) const;
    // The nearer of the two tops in real seconds (an empty queue's top is infinitely far).
    double timedDeadline(double realNow, double gameNow, double timeScale) const {
        double d = hot_.top[0] - realNow;
        if (timeScale > 0) d = std::min(d, (hot_.top[1] - gameNow) / timeScale);
        return std::max(0.0, d);
    }

    Summary hot_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
