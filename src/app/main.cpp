// The `tonk` executable: parse the command line, assemble the services, start the first scene
// and hand the engine to the chosen backend.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <fmt/core.h>
#ifdef TONK_MIMALLOC
#include <mimalloc.h>
#endif

#include "app/Backend.h"
#include "app/CommandLine.h"
#include "app/GameAssembly.h"
#include "app/HistoryCommands.h"
#include "app/QuitSignals.h"
#include "app/ReplayCommand.h"
#include "app/Services.h"
#include "app/Simulate.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "platform/desktop/DataDirLock.h"
#include "platform/desktop/DesktopPlatform.h"
#include "state/GS.h"

namespace {

// Runs a subcommand. Output that could not be written (a full disk, say) makes it fail, and so
// does anything it throws, in one line: a script that keeps its output must not take a cut-off
// file for a result.
int runCommand(int (*command)(int, const char* const*), int argc, char** argv, const std::string& name) {
    int code = 0;
    try {
        code = command(argc, argv);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        fmt::print(stderr, "tonk {}: {}\n", name, e.what());
        return 1;
    }
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if (flushed && !std::ferror(stdout)) return code;
    fmt::print(stderr, "tonk {}: the output could not be written{}\n", name,
               flushed ? std::string() : std::string(": ") + std::strerror(err));
    return code == 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TONK_MIMALLOC
    // Pages freed go back to the system at once instead of after the allocator's short delay: the
    // window frees big surfaces while it builds a screen, and kept pages would add to its peak.
    // Tables and simulations run as fast either way.
    mi_option_set(mi_option_decommit_delay, 0);
#endif
    // An installed game reads the data it ships; a build tree falls back to the source's.
    if (auto shipped = platform::DesktopPlatform::installedDataDir(); !shipped.empty()) GS::setAssetsDir(shipped.string());
    std::vector<std::string> args = subcommandFirst(std::vector<std::string>(argv, argv + argc));
    std::vector<char*> subArgv;
    for (auto& a : args) subArgv.push_back(a.data());
    subArgv.push_back(nullptr);
    const int subArgc = static_cast<int>(args.size()) - 1;
    char** sub = subArgv.data() + 1;
    if (argc > 1 && args[1] == "simulate") return runCommand(runSimulateCommand, subArgc, sub, args[1]);
    if (argc > 1 && args[1] == "history") return runCommand(runHistoryCommand, subArgc, sub, args[1]);
    if (argc > 1 && args[1] == "verify") return runCommand(runVerifyCommand, subArgc, sub, args[1]);
    if (argc > 1 && args[1] == "replay") return runCommand(runReplayCommand, subArgc, sub, args[1]);
    AppOptions options;
    if (auto exitCode = parseCommandLine(argc, argv, options)) return *exitCode;
    // Before anything slow: a quit request during start-up is kept and honoured by the loop.
    installQuitSignals();
    if (options.verbose) engine::log::logger()->set_level(spdlog::level::debug);
    engine::log::addRotatingFile((platform::DesktopPlatform::defaultStateDir() / "tonk.log").string());
    engine::log::debug("assets from {}", GS::assetsDir());

    std::string error;
    auto settings = options.settingsFile.empty()
                        ? engine::Settings::read(engine::Settings::defaultFile(), engine::Settings::FileRole::Default,
                                                 options.settings, error)
                        : engine::Settings::read(options.settingsFile, engine::Settings::FileRole::Named,
                                                 options.settings, error);
    if (!settings) {
        fmt::print(stderr, "tonk: {}\n", error);
        return 2;
    }
    engine::Settings::install(std::move(*settings));
    if (options.seed) engine::Random::seed(*options.seed);

    // One game per data folder, held until the process ends; a second one leaves the store alone.
    auto lock = platform::DataDirLock::acquire(dataDirOf(options), error);
    if (!lock) {
        reportRefusal(options, "tonk: " + error, showInMessageBox);
        return 1;
    }

    engine::Engine engine(makeServices(options, engine::Settings::current()));
    assembleGame(engine);
    announceUnsavedProgress(engine);
    const std::string scene = options.scene.empty() ? defaultSceneName() : options.scene;
    if (scene == "Playing" && engine.scenes().hasScene(scene)) {
        // A table straight away: the global state is made first so that the table settings apply,
        // and the table starts through it once the stored state has loaded (its first frame).
        GS& gs = *GS::Inst;
        gs.boot_amount = options.boot.value_or(gs.privateBoot[0]);
        gs.totalPlayer = options.players.value_or(2);
        gs._gameMode = options.mode == "noknock" ? gameMode::NoKnock : gameMode::Classic;
        gs.invoke(0, [&gs] { gs.LoadPlayScene(); }, "LoadPlayScene");
    } else if (engine.scenes().hasScene(scene)) {
        engine.scenes().loadScene(scene);
    } else if (!options.scene.empty()) {
        engine::log::error("unknown scene \"{}\"", scene);
        return 2;
    } else {
        engine::log::warn("scene \"{}\" is not part of this build; starting with an empty scene", scene);
    }

    int code = runBackend(engine, options);
    if (!engine.quitRequested()) engine.quit();  // components save their state on quit
    if (!engine.prefs().flush()) {
        fmt::print(stderr, "tonk: the game could not be saved; progress since the last save is lost\n");
        if (code == 0) code = 1;
    }
    return code;
}
