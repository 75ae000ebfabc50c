#pragma once
// Runs a started engine on the backend the command line chose, until it quits or time runs out.
#include <functional>
#include <string>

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

// Whether the run shows the game in a window (not headless, not a screenshot).
bool opensWindow(const AppOptions& options);

// A refusal that ends the game before it starts: `line` goes to stderr, and for a run that would
// have opened a window also to `tell`, because a game started from the desktop menu has no
// terminal to show stderr.
void reportRefusal(const AppOptions& options, const std::string& line, const std::function<void(const std::string&)>& tell);

// Shows `line` in a message box through the window module (nothing when it cannot be loaded).
void showInMessageBox(const std::string& line);
