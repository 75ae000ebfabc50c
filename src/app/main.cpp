// The `tonk` executable: parse the command line, assemble the services, start the first scene
// and hand the engine to the chosen backend.
#include <string>

#include "app/Backend.h"
#include "app/CommandLine.h"
#include "app/GameAssembly.h"
#include "app/Services.h"
#include "app/Simulate.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "platform/desktop/DesktopPlatform.h"
#include "state/GS.h"

int main(int argc, char** argv) {
    // An installed game reads the data it ships; a build tree falls back to the source's.
    if (auto shipped = platform::DesktopPlatform::installedDataDir(); !shipped.empty()) GS::setAssetsDir(shipped.string());
    if (argc > 1 && std::string(argv[1]) == "simulate") return runSimulateCommand(argc - 1, argv + 1);
    AppOptions options;
    if (auto exitCode = parseCommandLine(argc, argv, options)) return *exitCode;
    if (options.verbose) engine::log::logger()->set_level(spdlog::level::debug);
    engine::log::addRotatingFile((platform::DesktopPlatform::defaultStateDir() / "tonk.log").string());
    engine::log::debug("assets from {}", GS::assetsDir());

    engine::Settings::install(engine::Settings::load(
        options.settingsFile.empty() ? engine::Settings::defaultFile() : std::filesystem::path(options.settingsFile),
        options.settings));
    if (options.seed) engine::Random::seed(*options.seed);

    engine::Engine engine(makeServices(options, engine::Settings::current()));
    assembleGame(engine);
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

    const int code = runBackend(engine, options);
    if (!engine.quitRequested()) engine.quit();  // components save their state on quit
    if (!engine.prefs().flush()) engine::log::error("preferences were not saved");
    return code;
}
