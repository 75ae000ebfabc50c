#pragma once
// Drives an Engine without a window on a virtual clock.
//
// advance() steps fixed frames of 1/60 s (tests); advanceJump() moves the clock straight to the
// next deadline (a wait, a delayed call, a tween end), so timed logic runs far faster than real time.
#include <cstdint>

namespace engine { class Engine; }

namespace platform {

class HeadlessRunner {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessRunner(engine::Engine& engine) : engine_(engine) {}

    // One fixed frame.
    void frame();
    // Fixed frames until `seconds` of virtual time have passed.
    void advance(double seconds);
    // Jumps from deadline to deadline until `seconds` of virtual time have passed. Frames that
    // have work due "next frame" take 1/60 s.
    void advanceJump(double seconds);
    // Runs (jumping, or in fixed frames) until pred() holds or maxSeconds pass; returns pred().
    // A template, so that the condition checked before every frame is called directly.
    template <class Pred>
    bool runUntil(Pred&& pred, double maxSeconds, bool jump = true) {
        const double end = virtualTime_ + maxSeconds;
        while (!pred())
            if (!stepToward(end, jump)) return pred();
        return true;
    }

    double virtualTime() const { return virtualTime_; }
    uint64_t frames() const { return frames_; }

private:
    void stepBy(double dt);
    // One frame of runUntil toward `end`; false (and no frame) once `end` is reached or the
    // engine quits.
    bool stepToward(double end, bool jump);
    engine::Engine& engine_;
    double virtualTime_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace platform
