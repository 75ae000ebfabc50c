#pragma once
// The real outside services of a desktop run.
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

#include <filesystem>

// The data folder of this run: --data-dir, or the XDG default.
std::filesystem::path dataDirOf(const AppOptions& options);

// Prefs on SQLite in the data folder, the desktop platform, libcurl HTTP, analytics to a file.
engine::Services makeServices(const AppOptions& options, const engine::Settings& settings);

// Shows the player a toast, once the game is running, when the store says progress is not being
// saved (its file could not be opened, or a save failed).
void announceUnsavedProgress(engine::Engine& engine);
