#pragma once
// `tonk simulate`: plays many hands headless and prints what happened.

// Runs the subcommand on the arguments after "simulate" (argv[0] is "simulate"); returns the exit code.
int runSimulateCommand(int argc, const char* const* argv);

#include <string>
#include <vector>

#include "cards/RobotStrength.h"

// Reads `--seats`: one strength per seat, comma-separated, exactly `players` of them. On failure
// returns false and says why in `error`.
bool parseSeats(const std::string& text, int players, std::vector<RobotStrength>& out, std::string& error);
