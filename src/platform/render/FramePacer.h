#pragma once
// Decides when the window loop runs its next iteration. Frames are paced to the display's refresh
// by the clock alone, whatever the renderer says about vsync: some renderers (SDL's software one,
// GL on a virtual display) report it and return at once. A screen that has not changed for a
// while sleeps in the event queue instead and is woken by input or the engine's next deadline.
// Pure: the caller passes the clock readings, so tests run it on a virtual clock.

namespace platform {

class FramePacer {
public:
    // What the loop saw in the iteration that just ended.
    struct Frame {
        double now = 0;             // clock at the end of the iteration, seconds
        bool drew = false;          // a frame was presented
        bool paused = false;        // the game is paused or the window minimised
        double deadline = 1e9;      // seconds until the engine's next timed event
        bool busy = false;          // something outside the scene animates (toasts, a held pointer)
    };
    // What the loop should do before the next iteration.
    struct Plan {
        double wait = 0;            // seconds
        bool inEventQueue = false;  // wait for an event (returns early on input) rather than sleep
    };

    // Unchanged frames after which a screen counts as idle.
    static constexpr int kIdleAfterFrames = 30;
    // Longest idle wait while the game runs, and while it is paused.
    static constexpr double kIdleWait = 0.1, kPausedWait = 0.25;

    // refreshHz ≤ 0 (unknown) paces at 60 Hz; absurd rates are clamped to 24…240 Hz.
    explicit FramePacer(int refreshHz = 0);
    static double periodFor(int refreshHz);
    double period() const { return period_; }

    Plan next(const Frame& f);

private:
    double period_;
    double nextAt_ = -1;  // clock time the next busy frame is due
    int unchanged_ = 0;
};

}  // namespace platform
