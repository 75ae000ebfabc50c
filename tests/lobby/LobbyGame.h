#pragma once
// The test game set up for the lobby: its scenes registered (the real ones from the game's registry,
// with a stand-in table unless a test asks for the real one), a fixed wall clock, and a "restart"
// that carries the flushed preferences over to a fresh game, as a new start of the app would.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bonus/LocalClock.h"
#include "app/GameAssembly.h"
#include "state/GS.h"
#include "support/TestGame.h"

class LobbyGame {
public:
    using Stored = std::map<std::string, engine::MemoryPrefs::Value>;

    // `realTable`: "Playing" is the game's own table scene; otherwise `playingScene` (empty by default).
    explicit LobbyGame(Stored stored = {}, bool realTable = false) : realTable_(realTable) { boot(std::move(stored)); }
    ~LobbyGame() { LocalClock::setOverride({}); }

    // Ends this run (without a save) and starts a new one on the flushed preferences.
    void restart() {
        Stored kept = prefs->committed();
        game_.reset();
        boot(std::move(kept));
    }

    TestGame& game() { return *game_; }
    engine::Engine& eng() { return game_->engine(); }
    engine::Node& root() { return game_->sceneRoot(); }
    GS& gs() { return *GS::Inst; }
    const std::string& scene() { return eng().scenes().activeScene(); }

    // Loads a scene and lets it start (the first load assembles the game, once the test has set it up).
    void load(const std::string& name) {
        if (!assembled_) {
            assembleGame(eng());
            if (!realTable_)
                eng().scenes().registerScene("Playing", [this](engine::Node& r) {
                    if (playingScene) playingScene(r);
                });
            assembled_ = true;
        }
        game_->loadScene(name);
        game_->frame();
    }
    void advance(double seconds) { game_->advance(seconds); }

    // A node of the current scene found anywhere by name (nullptr when there is none).
    engine::Node* find(const std::string& name) { return root().findDeep(name); }
    engine::Node& get(const std::string& name) {
        engine::Node* n = find(name);
        if (!n) ADD_FAILURE() << "no node named " << name;
        static engine::Node missing("missing");
        return n ? *n : missing;
    }
    void tap(engine::Node& n) { game_->tap(n); }
    void tap(const std::string& name) { tap(get(name)); }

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
    // Builder of the stand-in table scene.
    std::function<void(engine::Node&)> playingScene;
    LocalDateTime today{2026, 12, 23, 12, 0, 0};

private:
    void boot(Stored stored) {
        game_ = std::make_unique<TestGame>(TestGame::kDefaultSeed + seedOffset_++);
        prefs = &game_->prefs();
        platform = &game_->platform();
        analytics = &game_->analytics();
        for (auto& [k, v] : stored) {
            if (std::holds_alternative<int>(v)) prefs->setInt(k, std::get<int>(v));
            else prefs->setString(k, std::get<std::string>(v));
        }
        prefs->flush();
        LocalClock::setOverride([this] { return today; });
        assembled_ = false;
    }

    bool realTable_;
    bool assembled_ = false;
    uint64_t seedOffset_ = 0;
    std::unique_ptr<TestGame> game_;
};
