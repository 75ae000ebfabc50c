#include "platform/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace platform {

void HeadlessRunner::stepBy(double dt) {
    engine_.step(dt);
    virtualTime_ += dt;
    ++frames_;
}

void HeadlessRunner::frame() { stepBy(kFrame); }

void HeadlessRunner::advance(double seconds) {
    // Whole frames; a remainder under half a frame is dropped so that advance(1.0) is 60 frames.
    auto n = static_cast<long>(std::llround(seconds / kFrame));
    for (long i = 0; i < n; ++i) stepBy(kFrame);
}

void HeadlessRunner::advanceJump(double seconds) {
    const double end = virtualTime_ + seconds;
    while (virtualTime_ < end - 1e-12) {
        double d = engine_.nextDeadline();
        double dt;
        if (d <= 0) dt = kFrame;                 // work due next frame
        else dt = std::max(d, 1e-6);             // jump straight to the deadline
        dt = std::min(dt, end - virtualTime_);
        stepBy(dt);
        if (engine_.quitRequested()) break;
    }
}

bool HeadlessRunner::stepToward(double end, bool jump) {
    if (virtualTime_ >= end || engine_.quitRequested()) return false;
    if (jump) {
        double d = engine_.nextDeadline();
        double dt = d <= 0 ? kFrame : std::max(d, 1e-6);
        stepBy(std::min(dt, std::max(end - virtualTime_, 1e-6)));
    } else {
        stepBy(kFrame);
    }
    return true;
}

}  // namespace platform
