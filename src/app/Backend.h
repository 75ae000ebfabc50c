#pragma once
// Runs a started engine on the backend the command line chose, until it quits or time runs out.
#include <functional>

#include "app/CommandLine.h"

namespace engine { class Engine; }

// Headless: fixed frames of virtual time for options.seconds. Otherwise the window; returns the
// process exit code.
int runBackend(engine::Engine& engine, const AppOptions& options);

// The headless loop: fixed 1/60 s frames until `seconds` of virtual time pass or a quit; with
// `pauseEvery` above 0 the game is paused and resumed that often (virtual seconds).
// `afterFrame`, when given, runs after every frame (a scripted player).
int runHeadless(engine::Engine& engine, double seconds, double pauseEvery = 0,
                const std::function<void()>& afterFrame = {});
