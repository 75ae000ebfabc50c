#pragma once
// The one place that builds the game on an engine. `main`, `tonk simulate` and every test fixture
// call it, so what is tested is what runs:
//   - registers the scenes ("Splash", "Dashboard", "Playing");
//   - creates every long-lived component once (global state, analytics, play-games client, level
//     and quest controllers, collect timer);
//   - fills every screen template the global state holds;
//   - connects the hooks through which a lower part tells a higher one that something happened.
// A fixture may replace a scene or a template afterwards.
#include <string>

namespace engine {
class Engine;
}

struct AssemblyOptions {
    // The collect countdown ticks every second for the whole run. Table-only runs (the simulator,
    // the table fixtures) leave it out: its ticks would only add frames to the jumping clock.
    bool collectTimer = true;
    // The two rewarded-video services. The simulator leaves them out: it never shows a video, and
    // their first requests would only add frames to its jumping clock.
    bool rewardedVideos = true;
};

// Builds the game on `engine` (its prefs and settings must be in place: the global state reads them).
void assembleGame(engine::Engine& engine, const AssemblyOptions& options = {});
// Its two halves. registerGame registers what an engine keeps for good (the scenes, the lobby's
// and the bonus screens' sprites); startGame makes what a new game has (the long-lived
// components, the screen templates, the hooks, the local clock's shift). Many games on one engine
// (the simulator, one per hand, with Engine::restart between them) register once and start each.
void registerGame(engine::Engine& engine);
void startGame(engine::Engine& engine, const AssemblyOptions& options = {});
// The scene a normal start opens.
std::string defaultSceneName();
