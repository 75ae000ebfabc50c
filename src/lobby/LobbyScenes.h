#pragma once
// The splash and lobby scenes, built in code on the 1280x720 canvas (origin at the centre, y up).

namespace engine {
class Node;
}

namespace lobbyscenes {

// Creates the components that live for the whole run (global state, level and quest controllers,
// collect timer) unless they exist, and points the state's screen templates at the lobby's screens.
void ensureLongLived();
// Scene "Splash": the title, the splash controller and a preloader.
void buildSplash(engine::Node& sceneRoot);
// Scene "Dashboard": the lobby with its header, play and menu entries, collect bonus and preloader.
void buildDashboard(engine::Node& sceneRoot);

}  // namespace lobbyscenes
