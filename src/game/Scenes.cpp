#include "game/Scenes.h"

#include "engine/Engine.h"
#include "lobby/LobbyScenes.h"

void registerGameScenes(engine::Engine& engine) {
    // Each scene's owner adds its builder here: engine.scenes().registerScene("Name", builder).
    engine.scenes().registerScene("Splash", lobbyscenes::buildSplash);
    engine.scenes().registerScene("Dashboard", lobbyscenes::buildDashboard);
}

std::string defaultSceneName() { return "Splash"; }
