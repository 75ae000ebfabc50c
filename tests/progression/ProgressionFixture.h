#pragma once
// The game with levels and quests on the headless test game: stored values are put in the
// store before the first scene, which is either a bare scene or the lobby.
#include <map>
#include <string>

#include "app/GameAssembly.h"
#include "support/TestGame.h"
#include "engine/Node.h"
#include "lobby/DashboardUI.h"
#include "progression/LevelManager.h"
#include "progression/QuestManager.h"
#include "state/GS.h"

class ProgressionGame {
public:
    // `stored` is what the store holds (as text) when the game starts; `version` is the app's.
    explicit ProgressionGame(const std::map<std::string, std::string>& stored = {}, std::string version = "1.0") {
        for (const auto& [k, v] : stored) game_.prefs().setString(k, v);
        game_.prefs().flush();
        game_.platform().versionText = std::move(version);
    }

    // Starts on a scene without lobby or table.
    void startBare() { load("Empty"); }
    // Starts in the lobby.
    void startLobby() { load("Dashboard"); }
    void load(const std::string& scene) {
        // The game is assembled at the first start, once the test has set up the store.
        if (!assembled_) {
            assembleGame(game_.engine());
            game_.engine().scenes().registerScene("Empty", [](engine::Node&) {});
            assembled_ = true;
        }
        game_.loadScene(scene);
        game_.frame();
    }
    void advance(double seconds) { game_.advance(seconds); }
    void tap(engine::Node& node) { game_.tap(node); }

    TestGame& game() { return game_; }
    GS& gs() { return *GS::Inst; }
    LevelManager& levels() { return *LevelManager::Inst; }
    QuestManager& quests() { return *QuestManager::Inst; }
    engine::Node& sceneRoot() { return game_.sceneRoot(); }

    int playedCount(const std::string& clip) {
        int n = 0;
        for (const auto& p : game_.audio().played) n += p.clip == clip;
        return n;
    }

private:
    TestGame game_;
    bool assembled_ = false;
};
