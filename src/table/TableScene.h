#pragma once
// The table scene "Playing", built in code on the 1280x720 canvas (origin at the centre, y up).
namespace engine {
class Node;
class SceneManager;
}  // namespace engine

namespace tablescene {

// Builds the table under the scene root and returns nothing: PlayUI::Inst is the controller.
void buildPlaying(engine::Node& sceneRoot);
// Registers "Playing" with the scene manager.
void registerScene(engine::SceneManager& scenes);
// Points the global state's card-view and boot-chip templates at the table's.
void installPrefabs();

}  // namespace tablescene
