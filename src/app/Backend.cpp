#include "app/Backend.h"

#include <cstdio>
#include <random>

#include <fmt/core.h>

#include "app/AutoPlay.h"
#include "app/QuitSignals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/headless/HeadlessRunner.h"
#include "app/WindowModule.h"

namespace {

int runScreenshot(engine::Engine& engine, const AppOptions& options) {
    const WindowModule* m = WindowModule::get();
    return m ? m->runScreenshot(engine, options) : 1;
}

int runWindow(engine::Engine& engine, const AppOptions& options) {
    const WindowModule* m = WindowModule::get();
    int code = m ? m->runWindow(engine, options) : WindowModule::kNoWindow;
    if (code != WindowModule::kNoWindow) return code;
    engine::log::warn("no window could be opened; running headless for {} s", options.seconds);
    // The game still loads and saves as it would have; but the window asked for was not shown.
    runHeadless(engine, options.seconds);
    return 1;
}

}  // namespace

int runHeadless(engine::Engine& engine, double seconds, double pauseEvery, const std::function<void()>& afterFrame) {
    installQuitSignals();
    platform::HeadlessRunner runner(engine);
    double nextPause = pauseEvery;
    while (runner.virtualTime() < seconds - 1e-9 && !engine.quitRequested()) {
        if (quitSignalled()) {
            engine.quit();
            continue;
        }
        runner.frame();
        if (afterFrame) afterFrame();
        if (pauseEvery > 0 && runner.virtualTime() >= nextPause - 1e-9) {
            // Sent to the background and straight back, as a phone does: the game saves.
            engine.setPaused(true);
            engine.setPaused(false);
            nextPause += pauseEvery;
        }
    }
    engine::log::info("headless run ended after {} frames ({:.2f} virtual s)", runner.frames(), runner.virtualTime());
    return 0;
}

bool opensWindow(const AppOptions& options) { return options.screenshot.empty() && !options.headless; }

void reportRefusal(const AppOptions& options, const std::string& line, const std::function<void(const std::string&)>& tell) {
    fmt::print(stderr, "{}\n", line);
    std::fflush(stderr);
    if (opensWindow(options) && tell) tell(line);
}

void showInMessageBox(const std::string& line) {
    if (const WindowModule* m = WindowModule::get()) m->showMessage(line.c_str());
}

int runBackend(engine::Engine& engine, const AppOptions& options) {
    if (!options.screenshot.empty()) return runScreenshot(engine, options);
    if (options.headless && options.autoplay) {
        AutoPlayConfig config;
        config.seed = std::random_device{}();  // the policy's own: the record keeps what it chose
        config.resumeReport = options.resumeReport;
        // The table it opens from the lobby: the same options as a table opened with --scene Playing.
        if (options.players) config.players = *options.players;
        if (options.boot) config.boot = *options.boot;
        config.noKnock = options.mode == "noknock";
        AutoPlayer player(config);
        const int code = runHeadless(engine, options.seconds, options.pauseEvery, [&player] { player.step(); });
        return player.reportFailed() ? 1 : code;
    }
    if (options.headless) return runHeadless(engine, options.seconds, options.pauseEvery);
    return runWindow(engine, options);
}
