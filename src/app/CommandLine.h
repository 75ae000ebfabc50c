#pragma once
// The `tonk` command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::string dataDir;                // empty: the XDG data folder
    std::optional<uint64_t> seed;       // seeds the global random generator
    bool headless = false;              // no window: a virtual clock for `seconds`
    double seconds = 5;                 // how long a headless run lasts, in virtual seconds
    double pauseEvery = 0;              // headless: pause and resume this often (0: never)
    bool autoplay = false;              // headless: the player's seat plays by itself
    std::string resumeReport;           // headless autoplay: write the resumed hand's state here, then quit
    std::string scene;                  // empty: the game's first scene
    std::string settingsFile;           // empty: the XDG settings file
    std::vector<std::string> settings;  // key=value overrides
    bool verbose = false;               // debug messages in the log
    // Table settings for --scene Playing (development): boot, seats including the player, mode.
    std::optional<int64_t> boot;
    std::optional<int32_t> players;
    std::string mode;                   // "classic" or "noknock"; empty: Classic
    // Window and screenshots.
    std::string screenshot;             // write a PNG after `after` virtual seconds offscreen, then exit
    double after = 3;                   // when the screenshot is taken
    std::string renderer = "auto";      // window renderer: auto, software or accelerated
};

// The subcommands, as `tonk --help` lists them (each has its own --help).
inline constexpr const char* kSubcommandsHelp =
    "Subcommands:\n"
    "  simulate                    Play hands headless and print the results (tonk simulate --help)\n"
    "  history                     List or export the recorded hands (tonk history --help)\n"
    "  verify                      Check a hand's deal against its commitment (tonk verify --help)\n"
    "  replay                      Play a recorded hand back, or check that it replays (tonk replay --help)";

// `tonk --data-dir DIR history` (the folder named before a subcommand that reads it: history,
// verify, replay) reads as `tonk history --data-dir DIR`. Returns `args` (argv[0] first) with the
// subcommand moved in front of those leading --data-dir options, or unchanged.
std::vector<std::string> subcommandFirst(std::vector<std::string> args);

// Parses the command line into `out`. Returns an exit code when the program should stop at once
// (after --help, --version or a usage error, with the text already printed), nothing otherwise.
std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& out);
