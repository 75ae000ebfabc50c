#pragma once
// Timed sequences as C++20 coroutines.
//
//   Task deal() { co_await wait(0.5); ...; co_await waitGame(0.1); co_await nextFrame(); }
//   component.startCoroutine(deal());
//
// A Task is lazy: it runs when started by a component (synchronously up to its first wait) or
// when awaited by another Task (then it runs as a nested step of the same sequence). Every
// sequence belongs to a component and is destroyed, frames and all, when that component goes.
//
// On g++ 12 a capturing lambda that is itself a coroutine dies before its body runs: write
// sequences as member functions or free functions taking arguments by value, and never keep a
// reference parameter across a co_await.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/BlockPool.h"

namespace engine {

namespace detail {
struct TaskRoot;  // scheduler record of one started sequence
void markRootDone(TaskRoot* root) noexcept;
void reportTaskException() noexcept;
}  // namespace detail

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the awaiting parent, if nested
        detail::TaskRoot* root = nullptr;      // the sequence this frame belongs to

        // Frames come from the engine's block pools: a table starts dozens of sequences a hand.
        static void* operator new(std::size_t bytes) { return blockpool::allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { blockpool::release(p, bytes); }

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                detail::markRootDone(h.promise().root);
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { detail::reportTaskException(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a Task runs it as a nested step of the awaiting sequence.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                child.promise().continuation = parent;
                child.promise().root = parent.promise().root;
                return child;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{h_};
    }

private:
    Handle h_;
};

// --- awaitables (only valid inside a Task) ------------------------------------------

// Waits `seconds` of real time (unaffected by the time scale). A non-positive wait still
// yields until the next frame.
struct WaitSeconds {
    double seconds;
    bool game;  // false: real time, true: game time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) { return {seconds, false}; }
// Waits `seconds` of game time (scaled; stands still while the time scale is 0).
inline WaitSeconds waitGame(double seconds) { return {seconds, true}; }

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// Resumes after the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
inline NextPhysicsStep nextPhysicsStep() { return {}; }

// Resumes on the first frame at which pred() is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }

}  // namespace engine
