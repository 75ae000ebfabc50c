#include "game/Scenes.h"

#include "engine/Engine.h"

void registerGameScenes(engine::Engine& engine) {
    // Each scene's owner adds its builder here: engine.scenes().registerScene("Name", builder).
    (void)engine;
}

std::string defaultSceneName() { return "Splash"; }
