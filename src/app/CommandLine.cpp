#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#ifndef TONK_VERSION
#define TONK_VERSION "dev"
#endif

std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& out) {
    CLI::App cli{"Tonk, the card game, against robots.", "tonk"};
    cli.set_version_flag("--version", std::string("tonk ") + TONK_VERSION);
    cli.footer(kSubcommandsHelp);
    cli.add_option("--data-dir", out.dataDir, "Folder for the saved game (default: $XDG_DATA_HOME/tonk)");
    cli.add_option("--seed", out.seed, "Seed for the random generator (repeatable runs)");
    cli.add_flag("--headless", out.headless, "Run without a window on a virtual clock, then exit");
    cli.add_option("--seconds", out.seconds, "Virtual seconds a headless run lasts")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--scene", out.scene, "Open this scene first (Splash, Dashboard, Playing)");
    cli.add_option("--settings", out.settingsFile, "Settings file (default: $XDG_CONFIG_HOME/tonk/settings.json)");
    cli.add_option("--set", out.settings, "Override one setting, as key=value (repeatable)")
        ->each([](const std::string& kv) {
            if (kv.find('=') == std::string::npos || kv.front() == '=') throw CLI::ValidationError("--set", "expected key=value");
        });
    cli.add_flag("-v,--verbose", out.verbose, "Log debug messages");
    cli.add_option("--boot", out.boot, "Boot of a table opened with --scene Playing")->check(CLI::PositiveNumber);
    cli.add_option("--players", out.players, "Seats of that table, the player included (2 or 3)")
        ->check(CLI::Range(2, 3));
    cli.add_option("--mode", out.mode, "Mode of that table (classic or noknock)")
        ->transform(CLI::IsMember({"classic", "noknock"}, CLI::ignore_case));
    cli.add_option("--screenshot", out.screenshot, "Run offscreen on the virtual clock, write this PNG and exit");
    cli.add_option("--after", out.after, "Virtual seconds before the screenshot is taken")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cli.add_option("--renderer", out.renderer, "Window renderer: auto, software or accelerated")
        ->transform(CLI::IsMember({"auto", "software", "accelerated"}, CLI::ignore_case))
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}
