#include "TestGame.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"

namespace {
engine::Vec2 centreOf(const engine::Node& n) { return platform::PointerDriver::centreOf(n); }
}  // namespace

TestGame::TestGame(uint64_t seed, std::unique_ptr<engine::PlayGames> playGames, std::unique_ptr<engine::Http> client) {
    engine::Random::seed(seed);
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    auto platform = std::make_unique<engine::FakePlatform>();
    std::unique_ptr<engine::FakeHttp> http = client ? nullptr : std::make_unique<engine::FakeHttp>();
    auto audio = std::make_unique<engine::FakeAudio>();
    auto analytics = std::make_unique<engine::FakeAnalytics>();
    auto ledger = std::make_unique<engine::MemoryHandLedger>();
    ledger_ = ledger.get();
    prefs_ = prefs.get();
    platform_ = platform.get();
    http_ = http.get();
    audio_ = audio.get();
    analytics_ = analytics.get();
    engine::Services services;
    services.prefs = std::move(prefs);
    services.platform = std::move(platform);
    if (client) services.http = std::move(client);
    else services.http = std::move(http);
    services.audio = std::move(audio);
    services.analytics = std::move(analytics);
    services.playGames = std::move(playGames);
    services.ledger = std::move(ledger);
    engine_ = std::make_unique<engine::Engine>(std::move(services));
    runner_ = std::make_unique<platform::HeadlessRunner>(*engine_);
    pointer_ = std::make_unique<platform::PointerDriver>(*engine_, [this] { frame(); });
}

TestGame::~TestGame() {
    pointer_.reset();
    runner_.reset();
    engine_.reset();
}

void TestGame::frame() { runner_->frame(); }

void TestGame::advance(double seconds) { runner_->advance(seconds); }

void TestGame::jump(double seconds) { runner_->advanceJump(seconds); }

bool TestGame::runUntil(const std::function<bool()>& pred, double maxSeconds, bool jumping) {
    return runner_->runUntil(pred, maxSeconds, jumping);
}

bool TestGame::driveUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = now() + maxSeconds;
    while (!pred()) {
        if (now() >= end || engine_->quitRequested()) return pred();
        const double d = engine_->nextDeadline();
        if (d <= 0 || d == std::numeric_limits<double>::infinity()) runner_->frame();
        else runner_->advanceJump(std::min(d, end - now()));
    }
    return true;
}

void TestGame::loadScene(const std::string& name) {
    engine_->scenes().loadScene(name);
    frame();
}

engine::Node* TestGame::find(std::string_view path) const {
    if (engine::Node* n = engine_->sceneRoot().find(path); n && n != &engine_->sceneRoot()) return n;
    if (engine::Node* n = engine_->persistentRoot().find(path); n && n != &engine_->persistentRoot()) return n;
    return nullptr;
}

void TestGame::tap(engine::Node& node) {
    pointer_->tap(node);
    frame();
}

void TestGame::doubleTap(engine::Node& node, double gap) {
    engine::Ref<engine::Node> ref = node.ref();
    engine::Vec2 at = centreOf(node);
    const double start = now();
    pointer_->tapAt(at);
    while (now() - start + 1e-9 < gap) frame();
    if (engine::Node* n = ref.get()) at = centreOf(*n);
    pointer_->tapAt(at);
    frame();
}

void TestGame::drag(engine::Node& node, engine::Vec2 worldTo, int steps) {
    pointer_->drag(node, worldTo, steps);
    frame();
}

void TestGame::pressBack() {
    engine_->input().pressBack();
    frame();
}

void TestGame::key(engine::Input::Key k) {
    if (k == engine::Input::Key::Enter) engine_->input().keyEnter();
    else engine_->input().keyPress(k);
    frame();
}

void TestGame::keyChar(char c) {
    engine_->input().keyChar(c);
    frame();
}
