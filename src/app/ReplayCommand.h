#pragma once
// `tonk replay HAND`: a recorded hand played back at the table from its moves, in the window with
// pause and a speed control, or headless as a check that the moves and the ending come out again.
#include <string>

#include "engine/HandLedger.h"

// What a playback of one hand found.
struct ReplayVerdict {
    bool ok = false;
    size_t movesReproduced = 0;
    std::string problem;  // why it is not ok
};

// Plays `hand` back headless on a jumping virtual clock, on an engine of its own (nothing saved).
ReplayVerdict replayHeadless(const engine::HandRecord& hand);

int runReplayCommand(int argc, const char* const* argv);
