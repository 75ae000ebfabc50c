#pragma once
// `tonk simulate`: plays many hands headless and prints what happened.

// Runs the subcommand on the arguments after "simulate" (argv[0] is "simulate"); returns the exit code.
int runSimulateCommand(int argc, const char* const* argv);

