#pragma once
// The window, screenshots and sound live in a module of their own (SDL2, SDL_ttf, SDL_mixer and
// libpng behind it), loaded the first time one of them is needed: headless runs and `tonk
// simulate` never map those libraries. The module sits next to the executable.
#include "app/CommandLine.h"

namespace engine {
class Audio;
class Engine;
}  // namespace engine

struct WindowModule {
    // Bumped whenever the layout below changes; a module of another version is not used.
    static constexpr int kVersion = 2;
    int version;
    // The window's sound (silent until the window shows its first frame).
    engine::Audio* (*makeAudio)();
    // Runs the window until the game quits; kNoWindow when none could be opened.
    int (*runWindow)(engine::Engine& engine, const AppOptions& options);
    // Renders offscreen on the virtual clock and writes options.screenshot; the exit code.
    int (*runScreenshot)(engine::Engine& engine, const AppOptions& options);
    // Shows one line in a message box of the desktop and waits until it is closed.
    void (*showMessage)(const char* line);

    static constexpr int kNoWindow = -1;
    // The module, loaded once; nullptr (and one line in the log) when it cannot be loaded.
    static const WindowModule* get();
};

// The entry point the module exports.
extern "C" const WindowModule* tonkWindowModule();
