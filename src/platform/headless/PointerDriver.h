#pragma once
// Taps and drags the way a person would: pointer down, moves, up, one frame apart. One driver
// serves the tests, the monkey run and the simulator; each passes the frame it runs (a plain
// headless frame, or one followed by its own checks).
#include <functional>

#include "engine/Math.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace platform {

class PointerDriver {
public:
    PointerDriver(engine::Engine& engine, std::function<void()> frame) : engine_(engine), frame_(std::move(frame)) {}

    // World position of the centre of a node's rectangle (also when rotated or scaled).
    static engine::Vec2 centreOf(const engine::Node& n);

    // Press and release at `at`, a frame apart (the frame after the release included).
    void tapAt(engine::Vec2 at);
    void tap(const engine::Node& n) { tapAt(centreOf(n)); }
    // Press at `from`, move to `to` in `steps` frames, release there (the frame after included).
    void dragBetween(engine::Vec2 from, engine::Vec2 to, int steps);
    void drag(const engine::Node& n, engine::Vec2 to, int steps) { dragBetween(centreOf(n), to, steps); }

private:
    engine::Engine& engine_;
    std::function<void()> frame_;
};

}  // namespace platform
