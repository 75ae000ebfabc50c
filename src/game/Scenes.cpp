#include "game/Scenes.h"

#include "engine/Engine.h"
#include "table/TableScene.h"

void registerGameScenes(engine::Engine& engine) {
    // Each scene's owner adds its builder here: engine.scenes().registerScene("Name", builder).
    tablescene::registerScene(engine.scenes());
}

std::string defaultSceneName() { return "Splash"; }
