#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "platform/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// Waits far past the benchmark's horizon, as a sequence parked on a long timer does.
struct Sleeper : Component {
    Task sleep(double seconds) {
        for (;;) co_await wait(seconds);
    }
};

struct Ticker : Component {
    int ticks = 0;
};

void BM_FrameWith1000TweensAnd1000Sequences(benchmark::State& state) {
    auto eng = std::make_unique<Engine>();
    for (int i = 0; i < 1000; ++i) {
        Node& n = eng->sceneRoot().createChild("n");
        auto& s = n.addComponent<Sleeper>();
        s.startCoroutine(s.sleep(1e6 + i));
        // Endless ping-pong: every tween keeps running for the whole benchmark.
        tween::moveLocal(n, {100.0f + i, 50, 0}, 0.5 + i * 0.001).setEase(Ease::InOutBack).setLoopPingPong();
    }
    eng->step(1.0 / 60);
    for (auto _ : state) eng->step(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(eng->tweens().count());
    state.counters["sequences"] = static_cast<double>(eng->scheduler().sequenceCount());
}
BENCHMARK(BM_FrameWith1000TweensAnd1000Sequences)->Unit(benchmark::kMicrosecond);

void BM_JumpClockWith100Timers(benchmark::State& state) {
    auto eng = std::make_unique<Engine>();
    platform::HeadlessRunner runner(*eng);
    auto& t = eng->sceneRoot().createChild("timers").addComponent<Ticker>();
    // Periods that rarely coincide, so nearly every firing is a jump of its own.
    for (int i = 0; i < 100; ++i) t.invokeRepeating(0.5 + i * 0.913, 1.0 + i * 0.913, [&t] { ++t.ticks; });
    runner.frame();
    constexpr double kSpan = 1000.0;
    for (auto _ : state) runner.advanceJump(kSpan);
    state.counters["virtual_s_per_s"] =
        benchmark::Counter(kSpan * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_virtual_s"] = static_cast<double>(runner.frames()) / runner.virtualTime();
    benchmark::DoNotOptimize(t.ticks);
}
BENCHMARK(BM_JumpClockWith100Timers)->Unit(benchmark::kMillisecond);

// A thousand sequences waiting periods of a hundred lengths on a clock that jumps from deadline
// to deadline: every frame takes the due waits off the queue and queues them again among the rest.
void BM_JumpClockWith1000CyclingSequences(benchmark::State& state) {
    auto eng = std::make_unique<Engine>();
    platform::HeadlessRunner runner(*eng);
    for (int i = 0; i < 1000; ++i) {
        auto& s = eng->sceneRoot().createChild("s").addComponent<Sleeper>();
        s.startCoroutine(s.sleep(0.05 + (i % 100) * 0.0137));
    }
    runner.frame();
    constexpr double kSpan = 10.0;
    for (auto _ : state) runner.advanceJump(kSpan);
    state.counters["virtual_s_per_s"] =
        benchmark::Counter(kSpan * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sequences"] = static_cast<double>(eng->scheduler().sequenceCount());
}
BENCHMARK(BM_JumpClockWith1000CyclingSequences)->Unit(benchmark::kMillisecond);

void BM_NextDeadline(benchmark::State& state) {
    auto eng = std::make_unique<Engine>();
    auto& t = eng->sceneRoot().createChild("timers").addComponent<Ticker>();
    for (int i = 0; i < 100; ++i) t.invokeRepeating(1.0 + i, 1.0 + i, [] {});
    for (int i = 0; i < 1000; ++i) tween::scale(t.node(), {2, 2, 1}, 5.0 + i);
    eng->step(1.0 / 60);
    for (auto _ : state) benchmark::DoNotOptimize(eng->nextDeadline());
}
BENCHMARK(BM_NextDeadline);

}  // namespace
