#pragma once
// The table scene "Playing", built in code on the 1280x720 canvas (origin at the centre, y up).
namespace engine {
class Node;
}  // namespace engine

namespace tablescene {

// Builds the table under the scene root and returns nothing: PlayUI::Inst is the controller.
void buildPlaying(engine::Node& sceneRoot);

}  // namespace tablescene
