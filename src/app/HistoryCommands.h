#pragma once
// `tonk history` lists, and exports, the hands the game recorded; `tonk verify` checks a hand's
// deal against the commitment shown before it.
#include <optional>
#include <string>
#include <vector>

#include "engine/HandLedger.h"

// A hand record as JSON and back (the export file holds {"hands": [...]}).
std::string handsToJson(const std::vector<engine::HandRecord>& hands, int indent = 2);
// Reads an export file's text; nothing (and `error` says why) when it is not one.
std::optional<std::vector<engine::HandRecord>> handsFromJson(const std::string& text, std::string& error);

// The hands HAND names: a hand id of the data folder's history, or every hand of an export file.
// Nothing (and `error` says why) when they cannot be read.
std::optional<std::vector<engine::HandRecord>> readHands(const std::string& what, const std::string& dataDir,
                                                          std::string& error);

// Run the subcommands on the arguments after the program name (argv[0] is the subcommand).
int runHistoryCommand(int argc, const char* const* argv);
int runVerifyCommand(int argc, const char* const* argv);
