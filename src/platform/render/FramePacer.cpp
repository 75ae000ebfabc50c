#include "platform/render/FramePacer.h"

#include <algorithm>

namespace platform {

FramePacer::FramePacer(int refreshHz) : period_(periodFor(refreshHz)) {}

double FramePacer::periodFor(int refreshHz) { return 1.0 / (refreshHz > 0 ? std::clamp(refreshHz, 24, 240) : 60); }

FramePacer::Plan FramePacer::next(const Frame& f) {
    unchanged_ = f.drew ? 0 : unchanged_ + 1;
    bool idle = f.paused ||
                (unchanged_ > kIdleAfterFrames && f.deadline > 2 * period_ && !f.busy);
    if (idle) {
        // The first busy frame after waking runs at once, then the cadence resumes from it.
        nextAt_ = -1;
        double wait = f.paused ? kPausedWait : std::min(f.deadline, kIdleWait);
        return {std::max(wait, 0.001), true};
    }
    // Fixed cadence; after a long frame (more than one period late) restart it from now instead of
    // running a burst of catch-up frames.
    nextAt_ = nextAt_ < 0 ? f.now + period_ : nextAt_ + period_;
    if (nextAt_ < f.now - period_) nextAt_ = f.now;
    return {std::max(0.0, nextAt_ - f.now), false};
}

}  // namespace platform
