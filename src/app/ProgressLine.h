#pragma once
// One self-redrawing progress line on a terminal for long command-line runs: items done of the
// total, the rate and the time left. It draws only when its stream is a terminal, at most ten
// times a second, and leaves stdout alone.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class ProgressLine {
public:
    using Clock = std::function<double()>;  // seconds from any fixed start

    // `what` names the items ("hands"); `out` is written only when `enabled`.
    ProgressLine(std::string what, uint64_t total, bool enabled, std::FILE* out = stderr, Clock clock = steadySeconds);

    // Whether progress should be drawn on `stream`: a terminal, and the caller not asked to be quiet.
    static bool wanted(std::FILE* stream, bool quiet);
    // The line for `done` of `total` items after `elapsed` seconds (no control characters).
    static std::string text(const std::string& what, uint64_t done, uint64_t total, double elapsed);

    // Reports `done` items; redraws when a tenth of a second has passed since the last draw.
    void update(uint64_t done);
    // Draws the final state and ends the line (or clears it when `clear`); safe to call twice.
    void finish(bool clear = false);

    // How many times the line was drawn (for tests).
    int draws() const { return draws_; }

private:
    static double steadySeconds();
    void draw(uint64_t done);

    std::string what_;
    uint64_t total_;
    bool enabled_;
    std::FILE* out_;
    Clock clock_;
    double start_;
    double lastDraw_ = -1;
    uint64_t done_ = 0;
    int draws_ = 0;
    bool finished_ = false;
};
