#include "platform/headless/PointerDriver.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace platform {

engine::Vec2 PointerDriver::centreOf(const engine::Node& n) {
    engine::Vec2 size = n.size(), pivot = n.pivot();
    return n.localToWorld({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
}

void PointerDriver::tapAt(engine::Vec2 at) {
    engine_.input().pointerDown(at);
    frame_();
    engine_.input().pointerUp(at);
    frame_();
}

void PointerDriver::dragBetween(engine::Vec2 from, engine::Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    engine_.input().pointerDown(from);
    frame_();
    for (int i = 1; i <= steps; ++i) {
        engine_.input().pointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        frame_();
    }
    engine_.input().pointerUp(to);
    frame_();
}

}  // namespace platform
