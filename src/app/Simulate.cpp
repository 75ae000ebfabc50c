#include "app/Simulate.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/Log.h"
#include "app/TableSimulator.h"

int runSimulateCommand(int argc, const char* const* argv) {
    CLI::App cli{"Plays hands headless on a jumping virtual clock and prints the results.", "tonk simulate"};
    SimulationConfig cfg;
    std::string policy = "robot", mode = "classic";
    bool json = false, noTiming = false;
    cli.add_option("--hands", cfg.hands, "Hands to play")->check(CLI::PositiveNumber)->capture_default_str();
    cli.add_option("--players", cfg.players, "Seats at the table, the player included")
        ->check(CLI::IsMember({2, 3}))
        ->capture_default_str();
    cli.add_option("--mode", mode, "Table mode")->check(CLI::IsMember({"classic", "noknock"}))->capture_default_str();
    cli.add_option("--boot", cfg.boot, "The table's boot")->check(CLI::PositiveNumber)->capture_default_str();
    cli.add_option("--seed", cfg.seed, "Seed of the random generator")->capture_default_str();
    cli.add_option("--policy", policy, "How the player's seat plays")
        ->check(CLI::IsMember({"robot", "passive"}))
        ->capture_default_str();
    cli.add_flag("--json", json, "Print JSON instead of a table");
    cli.add_flag("--no-timing", noTiming, "Leave out the wall-clock figures");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    cfg.mode = mode == "noknock" ? gameMode::NoKnock : gameMode::Classic;
    cfg.policy = policy == "passive" ? SimulationConfig::Policy::Passive : SimulationConfig::Policy::Robot;
    engine::log::logger()->set_level(spdlog::level::warn);

    const auto start = std::chrono::steady_clock::now();
    SimulationResult r = runTableSimulation(cfg);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The wall-clock figures go on their own line, so runs with one seed compare equal above it.
    const double handsPerSecond = wall > 0 ? r.hands / wall : 0;
    const double speedUp = wall > 0 ? r.virtualSeconds / wall : 0;
    if (json) {
        std::fputs((formatSimulationJson(cfg, r) + "\n").c_str(), stdout);
        if (!noTiming)
            std::fputs(fmt::format("{{\"wallSeconds\":{:.3f},\"handsPerWallSecond\":{:.1f},\"virtualSecondsPerWallSecond\":{:.1f}}}\n",
                                   wall, handsPerSecond, speedUp)
                           .c_str(),
                       stdout);
    } else {
        std::fputs(formatSimulationText(cfg, r).c_str(), stdout);
        if (!noTiming)
            std::fputs(fmt::format("timing            {:.3f} wall s, {:.1f} hands per wall s, {:.0f} virtual s per wall s\n",
                                   wall, handsPerSecond, speedUp)
                           .c_str(),
                       stdout);
    }
    return r.stuck == 0 ? 0 : 1;
}
