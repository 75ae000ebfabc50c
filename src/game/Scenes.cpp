#include "game/Scenes.h"

#include "engine/Engine.h"
#include "lobby/LobbyScenes.h"
#include "table/TableScene.h"

void registerGameScenes(engine::Engine& engine) {
    // Each scene's owner adds its builder here: engine.scenes().registerScene("Name", builder).
    engine.scenes().registerScene("Splash", lobbyscenes::buildSplash);
    engine.scenes().registerScene("Dashboard", lobbyscenes::buildDashboard);
    tablescene::registerScene(engine.scenes());
}

std::string defaultSceneName() { return "Splash"; }
