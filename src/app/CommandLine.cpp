#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/CliChecks.h"

#ifndef TONK_VERSION
#define TONK_VERSION "dev"
#endif

namespace {

// A length of time: a finite number, above zero unless zero is allowed.
CLI::Validator timeSpan(bool zeroAllowed) {
    return CLI::Validator(
        [zeroAllowed](std::string& text) -> std::string {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
                return "expected a number of seconds, not \"" + text + "\"";
            if (v < 0 || (v == 0 && !zeroAllowed))
                return std::string("the number of seconds must be ") + (zeroAllowed ? "0 or more" : "above 0");
            return {};
        },
        zeroAllowed ? "SECONDS>=0" : "SECONDS>0");
}


}  // namespace

std::vector<std::string> subcommandFirst(std::vector<std::string> args) {
    static constexpr std::string_view kReadsDataDir[] = {"history", "verify", "replay"};
    size_t at = 1;
    while (at < args.size()) {
        if (args[at] == "--data-dir" && at + 1 < args.size()) at += 2;
        else if (args[at].rfind("--data-dir=", 0) == 0) at += 1;
        else break;
    }
    if (at == 1 || at >= args.size() || std::find(std::begin(kReadsDataDir), std::end(kReadsDataDir), args[at]) == std::end(kReadsDataDir))
        return args;
    std::vector<std::string> out{args[0], args[at]};
    out.insert(out.end(), args.begin() + 1, args.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
    return out;
}

std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& out) {
    CLI::App cli{"Tonk, the card game, against robots.", "tonk"};
    cli.set_version_flag("--version", std::string("tonk ") + TONK_VERSION);
    cli.footer(kSubcommandsHelp);
    cli.add_option("--data-dir", out.dataDir, "Folder for the saved game (default: $XDG_DATA_HOME/tonk)")
        ->check(cli_checks::kNotEmpty);
    std::string seedText;
    auto* seed = cli.add_option("--seed", seedText, "Seed for the random generator (repeatable runs)")
                     ->check(cli_checks::kSeed);
    cli.add_flag("--headless", out.headless, "Run without a window on a virtual clock, then exit");
    cli.add_option("--seconds", out.seconds, "Virtual seconds a headless run lasts")
        ->check(timeSpan(false))
        ->capture_default_str();
    cli.add_option("--pause-every", out.pauseEvery,
                   "Headless: pause and resume the game every this many virtual seconds (it saves at each pause)")
        ->check(timeSpan(false));
    cli.add_flag("--autoplay", out.autoplay,
                 "Headless: the player's seat plays by itself (tables from the lobby, an unfinished hand resumed)");
    cli.add_option("--resume-report", out.resumeReport,
                   "Headless autoplay: once an unfinished hand is rebuilt, write its state to this JSON file and quit")
        ->check(cli_checks::kNotEmpty);
    cli.add_option("--scene", out.scene, "Open this scene first (Splash, Dashboard, Playing)")
        ->check(CLI::IsMember({"Splash", "Dashboard", "Playing"}));
    cli.add_option("--settings", out.settingsFile, "Settings file (default: $XDG_CONFIG_HOME/tonk/settings.json)")
        ->check(cli_checks::kNotEmpty);
    cli.add_option("--set", out.settings, "Override one setting, as key=value (repeatable)")
        ->each([](const std::string& kv) {
            if (kv.find('=') == std::string::npos || kv.front() == '=') throw CLI::ValidationError("expected key=value");
        });
    cli.add_flag("-v,--verbose", out.verbose, "Log debug messages");
    cli.add_option("--boot", out.boot, "Boot of a table opened with --scene Playing or by --autoplay")->check(cli_checks::kPositive);
    cli.add_option("--players", out.players, "Seats of that table, the player included (2 or 3)")
        ->check(CLI::Range(2, 3));
    cli.add_option("--mode", out.mode, "Mode of that table (classic or noknock)")
        ->transform(CLI::IsMember({"classic", "noknock"}, CLI::ignore_case));
    cli.add_option("--screenshot", out.screenshot, "Run offscreen on the virtual clock, write this PNG and exit")
        ->check(cli_checks::kNotEmpty);
    cli.add_option("--after", out.after, "Virtual seconds before the screenshot is taken")
        ->check(timeSpan(true))
        ->capture_default_str();
    cli.add_option("--renderer", out.renderer, "Window renderer: auto, software or accelerated")
        ->transform(CLI::IsMember({"auto", "software", "accelerated"}, CLI::ignore_case))
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (seed->count() > 0) out.seed = std::stoull(seedText);
    return std::nullopt;
}
