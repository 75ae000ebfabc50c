#pragma once
// The splash and lobby scenes, built in code on the 1280x720 canvas (origin at the centre, y up).

namespace engine {
class Node;
}

namespace lobbyscenes {

// The long-lived components and the screen templates come from the game's assembly (app/GameAssembly.h).
// Scene "Splash": the title, the splash controller and a preloader.
void buildSplash(engine::Node& sceneRoot);
// Scene "Dashboard": the lobby with its header, play and menu entries, collect bonus and preloader.
void buildDashboard(engine::Node& sceneRoot);

}  // namespace lobbyscenes
