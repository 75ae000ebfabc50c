#pragma once
// The real outside services of a desktop run.
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

// Prefs on SQLite in the data folder, the desktop platform, libcurl HTTP, analytics to a file.
engine::Services makeServices(const AppOptions& options, const engine::Settings& settings);
