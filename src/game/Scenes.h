#pragma once
// The game's scenes, registered by name with the engine.
#include <string>

namespace engine { class Engine; }

// Registers every scene the game has ("Splash", "Dashboard", "Playing").
void registerGameScenes(engine::Engine& engine);
// The scene a normal start opens.
std::string defaultSceneName();
