#pragma once
// A headless game for the lobby's scene tests: the engine with in-memory prefs and recording fakes,
// the lobby's scenes, a fixed wall clock and seeded random draws. A "restart" carries the flushed
// preferences over to a fresh engine, as a new start of the app would.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bonus/LocalClock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/fakes/FakeAnalytics.h"
#include "engine/fakes/FakeAudio.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryPrefs.h"
#include "lobby/LobbyScenes.h"
#include "state/GS.h"

class LobbyGame {
public:
    using Stored = std::map<std::string, engine::MemoryPrefs::Value>;

    explicit LobbyGame(Stored stored = {}, uint64_t seed = 7) : seed_(seed) { boot(std::move(stored)); }
    ~LobbyGame() { LocalClock::setOverride({}); }

    // Ends this run (without a save) and starts a new one on the flushed preferences.
    void restart() {
        Stored kept = prefs->committed();
        engine_.reset();
        boot(std::move(kept));
    }

    engine::Engine& eng() { return *engine_; }
    engine::Node& root() { return engine_->sceneRoot(); }
    GS& gs() { return *GS::Inst; }
    const std::string& scene() const { return engine_->scenes().activeScene(); }

    // Loads a scene and lets it start.
    void load(const std::string& name) {
        engine_->scenes().loadScene(name);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step(1.0 / 60.0);
    }
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // A node of the current scene found anywhere by name (nullptr when there is none).
    engine::Node* find(const std::string& name) { return engine_->sceneRoot().findDeep(name); }
    engine::Node& get(const std::string& name) {
        engine::Node* n = find(name);
        if (!n) ADD_FAILURE() << "no node named " << name;
        static engine::Node missing("missing");
        return n ? *n : missing;
    }
    bool shown(const std::string& name) {
        engine::Node* n = find(name);
        return n && n->activeInHierarchy() && !n->isDestroyed();
    }
    // A press and release on the centre of a node, as a person taps it.
    void tap(engine::Node& n) {
        const engine::Vec2 p = n.worldRect().center();
        engine_->input().pointerDown(p);
        frames(1);
        engine_->input().pointerUp(p);
        frames(1);
    }
    void tap(const std::string& name) { tap(get(name)); }

    // Toasts shown so far with this text.
    int toastCount(const std::string& text) const {
        int n = 0;
        for (auto& t : platform->toasts) n += t.text == text;
        return n;
    }
    int eventCount(const std::string& name) const {
        int n = 0;
        for (auto& e : analytics->events) n += e.name == name;
        return n;
    }

    engine::MemoryPrefs* prefs = nullptr;
    engine::FakePlatform* platform = nullptr;
    engine::FakeAnalytics* analytics = nullptr;
    engine::FakeAudio* audio = nullptr;
    engine::FakeHttp* http = nullptr;
    // Builder used for "Playing" when a test supplies one.
    std::function<void(engine::Node&)> playingScene;
    LocalDateTime today{2026, 12, 23, 12, 0, 0};

private:
    void boot(Stored stored) {
        engine::Services s;
        auto p = std::make_unique<engine::MemoryPrefs>();
        for (auto& [k, v] : stored) {
            if (std::holds_alternative<int>(v)) p->setInt(k, std::get<int>(v));
            else p->setString(k, std::get<std::string>(v));
        }
        p->flush();
        prefs = p.get();
        auto pl = std::make_unique<engine::FakePlatform>();
        platform = pl.get();
        auto an = std::make_unique<engine::FakeAnalytics>();
        analytics = an.get();
        auto au = std::make_unique<engine::FakeAudio>();
        audio = au.get();
        auto h = std::make_unique<engine::FakeHttp>();
        http = h.get();
        s.prefs = std::move(p);
        s.platform = std::move(pl);
        s.analytics = std::move(an);
        s.audio = std::move(au);
        s.http = std::move(h);
        engine::Random::seed(seed_++);
        LocalClock::setOverride([this] { return today; });
        engine_ = std::make_unique<engine::Engine>(std::move(s));
        engine_->scenes().registerScene("Splash", lobbyscenes::buildSplash);
        engine_->scenes().registerScene("Dashboard", lobbyscenes::buildDashboard);
        engine_->scenes().registerScene("Playing", [this](engine::Node& r) {
            if (playingScene) playingScene(r);
        });
    }

    uint64_t seed_;
    std::unique_ptr<engine::Engine> engine_;
};
