#include "app/Simulate.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/CliChecks.h"
#include "app/ProgressLine.h"
#include "app/TableSimulator.h"
#include "engine/Log.h"
#include "platform/desktop/AtomicFile.h"

namespace {

// Set by Ctrl-C: the run stops after the hand in play and prints what it has. The handler is
// one-shot, so a second Ctrl-C ends the process at once.
std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted.store(true); }

void catchInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
}

// Empty when `text` is K/N with 1 <= K <= N <= kMaxShards, else why not.
std::string shardError(const std::string& text) {
    const size_t slash = text.find('/');
    auto digits = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (slash == std::string::npos || !digits(text.substr(0, slash)) || !digits(text.substr(slash + 1)))
        return "the shard is K/N, two whole numbers (for example 3/8)";
    // Leading zeros dropped, a number of more than seven digits is above the largest N, kMaxShards:
    // it is not converted at all, so it cannot overflow.
    auto number = [](const std::string& t) {
        const std::string d = t.substr(std::min(t.find_first_not_of('0'), t.size()));
        return d.size() > 7 ? kMaxShards + 1 : std::stoi(d.empty() ? "0" : d);
    };
    const int k = number(text.substr(0, slash)), n = number(text.substr(slash + 1));
    if (n > kMaxShards) return fmt::format("the shard K/N needs N <= {}", kMaxShards);
    if (n < 1 || k < 1 || k > n) return "the shard K/N needs 1 <= K <= N";
    return {};
}

int runMerge(const std::vector<std::string>& files, bool json) {
    // A part's result is a few hundred bytes: the limit stops a wrong file (a device, a disk
    // image) from being read into memory whole.
    constexpr size_t kMostBytes = size_t{1} << 20;
    std::vector<std::string> texts;
    for (const std::string& f : files) {
        std::string error;
        const auto bytes = platform::readWholeFile(f, kMostBytes, error);
        if (!bytes) {
            std::fprintf(stderr, "tonk simulate merge: cannot read %s: %s\n", f.c_str(), error.c_str());
            return 2;
        }
        texts.emplace_back(bytes->begin(), bytes->end());
    }
    SimulationConfig cfg;
    SimulationResult r;
    std::string error;
    if (!mergeShards(texts, cfg, r, error)) {
        std::fprintf(stderr, "tonk simulate merge: %s\n", error.c_str());
        return 2;
    }
    std::fputs((json ? formatSimulationJson(cfg, r) + "\n" : formatSimulationText(cfg, r)).c_str(), stdout);
    if (r.partial) {
        // Said apart from the result, so that a script waiting on the merge does not take it for the whole run.
        std::fprintf(stderr, "tonk simulate merge: a part was interrupted; the result above covers %d of %d hands\n",
                     r.hands, cfg.hands);
        return 1;
    }
    return r.stuck == 0 ? 0 : 1;
}

}  // namespace

int runSimulateCommand(int argc, const char* const* argv) {
    CLI::App cli{"Plays hands headless on a jumping virtual clock and prints the results.", "tonk simulate"};
    SimulationConfig cfg;
    std::string policy = "robot", mode = "classic";
    bool json = false, noTiming = false, quiet = false;
    cli.add_option("--hands", cfg.hands, "Hands to play")->check(cli_checks::kPositive)->capture_default_str();
    cli.add_option("--players", cfg.players, "Seats at the table, the player included")
        ->check(CLI::IsMember({2, 3}))
        ->capture_default_str();
    cli.add_option("--mode", mode, "Table mode")->check(CLI::IsMember({"classic", "noknock"}))->capture_default_str();
    cli.add_option("--boot", cfg.boot, "The table's boot")->check(cli_checks::kPositive)->capture_default_str();
    cli.add_option("--seed", cfg.seed, "Seed of the run: hand i is dealt from a generator seeded by it and i")
        ->check(cli_checks::kSeed)
        ->capture_default_str();
    auto* policyOpt = cli.add_option("--policy", policy, "How the player's seat plays")
                          ->check(CLI::IsMember({"robot", "passive"}))
                          ->capture_default_str();
    std::string seats;
    cli.add_option("--seats", seats,
                   "How each seat plays, the player's seat first, then each robot: easy, standard or strong "
                   "(e.g. strong,standard)")
        ->excludes(policyOpt);
    std::string shard;
    cli.add_option("--shard", shard,
                   "Play only part K of N of the run (K/N): hand i of the run goes to part i mod N and plays as "
                   "in the whole run; `tonk simulate merge` adds the parts' --json results into the whole run's")
        ->check([](const std::string& t) { return shardError(t); });
    std::vector<std::string> files;
    CLI::App* merge = cli.add_subcommand("merge", "Add the --json results of the parts of one run into the whole run's");
    merge->add_option("FILE", files, "Result files (the output of tonk simulate --shard K/N --json)")
        ->required()
        ->check(CLI::ExistingFile);
    bool mergeJson = false;
    merge->add_flag("--json", mergeJson, "Print JSON instead of a table");
    cli.add_flag("--json", json, "Print JSON instead of a table");
    cli.add_flag("--no-timing", noTiming, "Leave out the wall-clock figures");
    cli.add_flag("-q,--quiet", quiet, "No progress line on the terminal");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*merge) return runMerge(files, mergeJson || json);
    if (!shard.empty()) {
        const size_t slash = shard.find('/');
        cfg.shard = std::stoi(shard.substr(0, slash)) - 1;
        cfg.shards = std::stoi(shard.substr(slash + 1));
    }
    if (cfg.boot > largestBoot(cfg.hands)) {
        std::fprintf(stderr, "tonk simulate: --boot: %lld is too large for %d hands; at most %lld keeps every chip figure exact\n",
                     static_cast<long long>(cfg.boot), cfg.hands, static_cast<long long>(largestBoot(cfg.hands)));
        return 2;
    }
    cfg.mode = mode == "noknock" ? gameMode::NoKnock : gameMode::Classic;
    cfg.policy = policy == "passive" ? SimulationConfig::Policy::Passive : SimulationConfig::Policy::Robot;
    if (!seats.empty()) {
        std::string error;
        if (!parseSeats(seats, cfg.players, cfg.seats, error)) {
            std::fprintf(stderr, "tonk simulate: --seats: %s\n", error.c_str());
            return 2;
        }
        const RobotStrength first = cfg.seats.front();
        cfg.policy = first == RobotStrength::Strong ? SimulationConfig::Policy::Strong
                     : first == RobotStrength::Easy ? SimulationConfig::Policy::Easy
                                                    : SimulationConfig::Policy::Robot;
    }
    engine::log::logger()->set_level(spdlog::level::warn);

    // Progress goes to stderr only when it is a terminal, so piped and JSON output stay as they are.
    const int handsHere = shardHands(cfg.hands, cfg.shard, cfg.shards);
    ProgressLine progress("hands", static_cast<uint64_t>(handsHere), !json && ProgressLine::wanted(stderr, quiet));
    cfg.onHand = [&progress](int done) { progress.update(static_cast<uint64_t>(done)); };
    catchInterrupt();
    cfg.stop = &interrupted;

    const auto start = std::chrono::steady_clock::now();
    SimulationResult r = runTableSimulation(cfg);
    progress.finish(r.partial);
    std::signal(SIGINT, SIG_DFL);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The wall-clock figures go on their own line, so runs with one seed compare equal above it.
    const double handsPerSecond = wall > 0 ? r.hands / wall : 0;
    const double speedUp = wall > 0 ? r.virtualSeconds() / wall : 0;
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
    if (r.partial) {
        std::fprintf(stderr, "tonk simulate: interrupted; the results above cover %d of %d hands\n", r.hands, handsHere);
        return 130;
    }
    return r.stuck == 0 ? 0 : 1;
}
