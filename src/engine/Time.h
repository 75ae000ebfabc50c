#pragma once
// The two clocks, read once per frame: real time (never scaled) and game time (scaled).
#include <cstdint>

namespace engine {

// Both clocks run `speed` times as fast as the wall clock (the player's animation speed); the wall
// time is for what must keep a person's pace whatever the speed (a double tap).
struct Time {
    double realTime = 0;           // seconds since start, real clock
    double gameTime = 0;           // seconds since start, game clock
    double deltaTime = 0;          // game seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double timeScale = 1;          // game clock speed
    double fixedDeltaTime = 0.02;  // physics step, game seconds
    double speed = 1;              // real clock seconds per wall-clock second
    double wallTime = 0;           // seconds since start, wall clock (never sped up)
    uint64_t frameCount = 0;
};

}  // namespace engine
