#pragma once
// The engine on the headless backend with in-memory prefs, recording fakes and a seeded random
// generator, plus helpers that drive it the way a player would.
//
//   TestGame game;
//   game.engine().scenes().registerScene("Menu", buildMenu);   // or assembleGame(game.engine()) for the game
//   game.loadScene("Menu");
//   game.tap(*game.find("Canvas/Play"));
//   game.advance(1.0);
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/fakes/FakeAnalytics.h"
#include "engine/fakes/FakeAudio.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "engine/fakes/MemoryPrefs.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/PointerDriver.h"


class TestGame {
public:
    static constexpr uint64_t kDefaultSeed = 20240611;

    // `playGames`: the play-games service to run with (default: the in-memory stand-in); `http`:
    // another HTTP client (a real one against a loopback server), and http() is then unusable.
    explicit TestGame(uint64_t seed = kDefaultSeed, std::unique_ptr<engine::PlayGames> playGames = nullptr,
                      std::unique_ptr<engine::Http> http = nullptr);
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    engine::Engine& engine() { return *engine_; }
    platform::HeadlessRunner& runner() { return *runner_; }
    engine::Node& sceneRoot() { return engine_->sceneRoot(); }
    engine::Node& persistentRoot() { return engine_->persistentRoot(); }

    // The recording fakes the engine runs with.
    engine::MemoryPrefs& prefs() { return *prefs_; }
    engine::FakePlatform& platform() { return *platform_; }
    engine::FakeHttp& http() { return *http_; }
    // The client the engine runs with (the fake, or the one given).
    engine::Http& client() { return engine_->http(); }
    engine::FakeAudio& audio() { return *audio_; }
    engine::FakeAnalytics& analytics() { return *analytics_; }
    // The hand history (in memory; queue `seeds` for fair deals).
    engine::MemoryHandLedger& ledger() { return *ledger_; }
    engine::PlayGames& playGames() { return engine_->playGames(); }

    // One fixed frame of 1/60 s.
    void frame();
    // Fixed 1/60 s frames for `seconds` of virtual time.
    void advance(double seconds);
    // Jumps from deadline to deadline for `seconds` of virtual time (the simulation's clock).
    void jump(double seconds);
    // Steps (fixed frames, or jumping) until pred() holds or maxSeconds pass; returns pred().
    bool runUntil(const std::function<bool()>& pred, double maxSeconds = 10.0, bool jumping = false);
    // Checks pred() after every frame, jumping from deadline to deadline but running single frames
    // while nothing is scheduled (a driver that acts between frames, as a player would, is then
    // never jumped past); returns pred().
    bool driveUntil(const std::function<bool()>& pred, double maxSeconds);
    // Requests a scene and runs the frame that builds it.
    void loadScene(const std::string& name);
    // Virtual seconds since the game was made.
    double now() const { return runner_->virtualTime(); }

    // A node by slash path below the scene root, else below the persistent root (nullptr if none).
    engine::Node* find(std::string_view path) const;

    // Press and release at the node's world centre, a frame apart, then one more frame.
    void tap(engine::Node& node);
    // Two taps `gap` seconds apart (start to start).
    void doubleTap(engine::Node& node, double gap = 0.15);
    // Press on the node's centre, move to worldTo in `steps` frames, release there.
    void drag(engine::Node& node, engine::Vec2 worldTo, int steps = 8);
    // The device back key, read as pressed during the next frame (which this runs).
    void pressBack();
    // A key, then the frame that reads it.
    void key(engine::Input::Key k);
    // A letter or digit shortcut, then the frame that reads it.
    void keyChar(char c);

private:
    engine::MemoryPrefs* prefs_;
    engine::FakePlatform* platform_;
    engine::FakeHttp* http_;
    engine::FakeAudio* audio_;
    engine::FakeAnalytics* analytics_;
    engine::MemoryHandLedger* ledger_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::HeadlessRunner> runner_;
    std::unique_ptr<platform::PointerDriver> pointer_;
};
