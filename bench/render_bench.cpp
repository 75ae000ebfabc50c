// Rendering cost: one frame of a busy table drawn offscreen with the software renderer, the time
// from nothing to the first frame, and the resident memory that takes; and the pointer hit tests
// on that table.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cards/CardFaces.h"
#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"

namespace {

using engine::Vec2;
using engine::Vec3;

engine::Node& sprite(engine::Node& parent, const std::string& name, Vec2 size, Vec3 pos) {
    engine::Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    n.addComponent<engine::Image>(name);
    return n;
}

engine::Node& label(engine::Node& parent, const std::string& text, float size, Vec3 pos, Vec2 box) {
    engine::Node& n = parent.createChild("text");
    n.setSize(box);
    n.setLocalPosition(pos);
    n.addComponent<engine::Text>(text, size);
    return n;
}

// Three seats, six spreads of three or four cards, a hand of five, the deck, the discard pile, the
// pot, two buttons and a flying label half-way through its flight.
void buildBusyTable(engine::Node& root) {
    auto faces = cardFaceSprites();
    size_t next = 0;
    auto face = [&] { return faces[(next++ * 7) % faces.size()].name; };
    sprite(root, "table_felt", {1280, 720}, {0, 0, 0});
    const Vec3 seats[3] = {{-480, -250, 0}, {-480, 230, 0}, {480, 230, 0}};
    for (int s = 0; s < 3; ++s) {
        engine::Node& panel = sprite(root, "seat_panel", {240, 96}, seats[s]);
        sprite(panel, "U_" + std::to_string(s + 2), {72, 72}, {-75, 0, 0});
        label(panel, s == 0 ? "You" : "Robot " + std::to_string(s), 22, {35, 18, 0}, {140, 30});
        label(panel, "12,500", 20, {35, -18, 0}, {140, 30});
    }
    for (int sp = 0; sp < 6; ++sp) {
        engine::Node& area = root.createChild("spread");
        area.setLocalPosition({-330.f + (sp % 3) * 330.f, sp < 3 ? 110.f : -40.f, 0});
        for (int c = 0; c < 3 + sp % 2; ++c) sprite(area, face(), {70, 98}, {c * 26.f, 0, 0});
    }
    engine::Node& hand = root.createChild("hand");
    hand.setLocalPosition({0, -260, 0});
    for (int c = 0; c < 5; ++c) {
        engine::Node& card = sprite(hand, face(), {100, 140}, {-120.f + c * 60.f, c == 2 ? 24.f : 0.f, 0});
        card.setLocalEulerAngles({0, 0, 8.f - c * 4.f});
        if (c == 2) card.addComponent<engine::Shadow>();
    }
    sprite(root, cardfaces::kCardBackName, {100, 140}, {-70, 250, 0});
    sprite(root, face(), {100, 140}, {70, 250, 0});
    engine::Node& counter = sprite(root, "deck_counter", {48, 48}, {-30, 300, 0});
    label(counter, "23", 22, {0, 0, 0}, {48, 48});
    engine::Node& pot = sprite(root, "pot", {220, 72}, {0, 40, 0});
    label(pot, "7,500", 26, {20, 0, 0}, {150, 60});
    engine::Node& knock = sprite(root, "btn_knock", {160, 56}, {520, -200, 0});
    label(knock, "KNOCK", 24, {0, 0, 0}, {150, 50});
    engine::Node& sort = sprite(root, "btn_sort", {160, 56}, {520, -270, 0});
    label(sort, "SORT", 24, {0, 0, 0}, {150, 50});
    engine::Node& fly = sprite(root, "label_spread", {320, 110}, {120, 60, 0});
    fly.setLocalScale({1.6f, 1.6f, 1});
    fly.addComponent<engine::CanvasGroup>().alpha = 0.6f;
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_BusyTableFrameSoftware(benchmark::State& state) {
    engine::Engine eng;
    registerCardSprites(eng.sprites());
    buildBusyTable(eng.sceneRoot());
    platform::OffscreenRenderer out(1280, 720, {}, &eng.sprites());
    out.render(eng.sceneRoot());  // paints the art once
    for (auto _ : state) {
        out.render(eng.sceneRoot());
        benchmark::DoNotOptimize(out.pixel(640, 360));
    }
    state.counters["draw_commands"] = double(out.scene().commandCount());
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
}
BENCHMARK(BM_BusyTableFrameSoftware)->Unit(benchmark::kMillisecond);

// The same frame timed one by one, for the tail: p50 and p99 over 1,000 frames per iteration.
void BM_BusyTableFrameSoftwareP99(benchmark::State& state) {
    engine::Engine eng;
    registerCardSprites(eng.sprites());
    buildBusyTable(eng.sceneRoot());
    platform::OffscreenRenderer out(1280, 720, {}, &eng.sprites());
    out.render(eng.sceneRoot());
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            out.render(eng.sceneRoot());
            benchmark::DoNotOptimize(out.pixel(640, 360));
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
}
BENCHMARK(BM_BusyTableFrameSoftwareP99)->Unit(benchmark::kMillisecond)->Iterations(1);

// The walk over the tree alone: what an unchanged (idle) frame costs.
void BM_BusyTableIdleFrame(benchmark::State& state) {
    engine::Engine eng;
    registerCardSprites(eng.sprites());
    buildBusyTable(eng.sceneRoot());
    platform::OffscreenRenderer out(1280, 720, {}, &eng.sprites());
    out.render(eng.sceneRoot());
    for (auto _ : state) benchmark::DoNotOptimize(out.scene().renderTree(eng.sceneRoot(), 1280, 720, 0, false));
}
BENCHMARK(BM_BusyTableIdleFrame)->Unit(benchmark::kMicrosecond);

// Pointer hit tests on the same table: a grid of points over the whole canvas, each answered with
// the topmost target under it (a card, a plate, a button or the felt).
void BM_BusyTableHitTests(benchmark::State& state) {
    engine::Engine eng;
    registerCardSprites(eng.sprites());
    buildBusyTable(eng.sceneRoot());
    std::vector<Vec2> points;
    for (float y = -350; y <= 350; y += 35)
        for (float x = -630; x <= 630; x += 30) points.push_back({x, y});
    for (auto _ : state)
        for (Vec2 p : points) benchmark::DoNotOptimize(eng.input().hitTest(p));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}
BENCHMARK(BM_BusyTableHitTests)->Unit(benchmark::kMicrosecond);

// From no renderer at all to the first busy-table frame: fonts opened, art painted, drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine eng;
        registerCardSprites(eng.sprites());
        buildBusyTable(eng.sceneRoot());
        platform::OffscreenRenderer out(1280, 720, {}, &eng.sprites());
        out.render(eng.sceneRoot());
        benchmark::DoNotOptimize(out.pixel(640, 360));
    }
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
