// Runs the real `tonk` executable headless.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/PrefsKillLoop.h"
#include "platform/desktop/DataDirLock.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run { int code; std::string output; };

// The games started here keep their play-games cloud (under $XDG_DATA_HOME) in a folder of their own.
const bool kPrivateCloud = [] {
    static tonktest::TempDir home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    return true;
}();

// Runs tonk with `args` (plus an empty settings file standing in for the user's unless told
// otherwise); stdout and stderr together.
Run tonk(std::vector<std::string> args, bool emptySettings = true) {
    const char* exe = TONK_EXE;
    if (emptySettings) args.insert(args.begin(), {"--settings", "/dev/null"});
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    Run r{-1, {}};
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (rc != 0) return {-1, "cannot start tonk"};
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(TonkExe, HeadlessRunCreatesTheStoreInTheChosenFolderAndExits) {
    tonktest::TempDir dir;
    auto r = tonk({"--headless", "--seconds", "0.5", "--seed", "7", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.code, 0) << r.output;
    const fs::path store = dir.path() / "prefs.sqlite3";
    ASSERT_TRUE(fs::exists(store)) << r.output;
    EXPECT_EQ(tonktest::rawIntegrity(store), "ok");
}

TEST(TonkExe, BrokenSaveIsSetAsideAndTheGameStillStarts) {
    tonktest::TempDir dir;
    std::ofstream(dir.path() / "prefs.sqlite3") << "not a database at all";
    auto r = tonk({"--headless", "--seconds", "0.2", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.code, 0) << r.output;
    int setAside = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.sqlite3.broken-", 0) == 0) ++setAside;
    EXPECT_EQ(setAside, 1);
    EXPECT_EQ(tonktest::rawIntegrity(dir.path() / "prefs.sqlite3"), "ok");
    // Said in the game, not only in the log, and not again once the new store is in use.
    EXPECT_NE(r.output.find("toast (3s): Your saved game was damaged; a new one was started"), std::string::npos) << r.output;
    auto again = tonk({"--headless", "--seconds", "0.2", "--data-dir", dir.path().string()});
    EXPECT_EQ(again.output.find("Your saved game was damaged"), std::string::npos) << again.output;
}

TEST(TonkExe, UnknownSceneIsAnError) {
    tonktest::TempDir dir;
    auto r = tonk({"--headless", "--seconds", "0.1", "--scene", "NoSuchScene", "--data-dir", dir.path().string()});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
    // Refused with the other options, before the game touches the data folder.
    EXPECT_NE(r.output.find("--scene: NoSuchScene not in {Splash,Dashboard,Playing}"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3"));
}

TEST(TonkExe, VersionAndHelp) {
    auto v = tonk({"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.output.rfind("tonk ", 0), 0u) << v.output;
    auto h = tonk({"--help"});
    EXPECT_EQ(h.code, 0);
    for (const char* opt : {"--data-dir", "--seed", "--headless", "--scene", "--set"})
        EXPECT_NE(h.output.find(opt), std::string::npos) << opt;
}

TEST(TonkExe, SecretSettingsNeverReachTheLog) {
    tonktest::TempDir dir;
    auto r = tonk({"--headless", "--verbose", "--seconds", "0.1", "--set", "promo.token=Zq7Tn2LxVb9RcK4m", "--set",
                   "promo.host=http://127.0.0.1:1", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("promo.host=http://127.0.0.1:1"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Zq7Tn2LxVb9RcK4m"), std::string::npos) << r.output;
}

// A tonk running in the background (headless and long unless `mode` says otherwise), its output
// in a file.
class Background {
public:
    Background(const fs::path& dataDir, const fs::path& log,
               const std::vector<std::string>& mode = {"--headless", "--seconds", "1000000"}) {
        std::vector<std::string> args = {TONK_EXE, "--settings", "/dev/null"};
        args.insert(args.end(), mode.begin(), mode.end());
        args.insert(args.end(), {"--data-dir", dataDir.string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        if (posix_spawn(&pid_, TONK_EXE, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Background() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Whether the game has ended (it is not reaped: stop() still reads how).
    bool ended() const {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    }
    // Waits until `ready` holds or the game has ended: however slowly a loaded machine starts it.
    // The bound (a minute at the least) is only there so that a hung game fails the test.
    template <class Ready> bool waitUntil(Ready ready) const {
        for (int i = 0; i < kPatience && !ready() && !ended(); ++i) usleep(1000);
        return ready();
    }
    bool waitFor(const fs::path& file) const {
        return waitUntil([&] { return fs::exists(file); });
    }
    // Sends `sig` and waits (a bounded while) for the end; the exit code, or 128 + the signal that
    // ended it, or -1 when the game did not end (it is then killed).
    int stop(int sig) {
        kill(pid_, sig);
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < kPatience && (ended = waitpid(pid_, &status, WNOHANG)) == 0; ++i) usleep(1000);
        if (ended != pid_) return -1;  // the destructor kills and reaps it
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid() const { return pid_; }

private:
    static constexpr int kPatience = 60000;  // waits of a millisecond or more
    pid_t pid_ = -1;
};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the store holds `key`.
bool holdsKey(const fs::path& store, const char* key) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key=?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

// Whether the store holds a saved game (the "version" key marks one).
bool holdsSave(const fs::path& store) { return holdsKey(store, "version"); }

// Waits until the running game has stored its first key: the daily-bonus bookkeeping, written as
// the game starts.
bool waitForLobby(const Background& game, const fs::path& store) {
    return game.waitUntil([&] { return holdsKey(store, "collectcount"); });
}

TEST(TonkExe, SecondGameOnTheSameDataFolderSaysSoAndStops) {
    tonktest::TempDir dir;
    const fs::path data = dir.path() / "data";
    Background first(data, dir.path() / "first.log");
    ASSERT_GT(first.pid(), 0);
    ASSERT_TRUE(waitForLobby(first, data / "prefs.sqlite3"));
    auto second = tonk({"--headless", "--seconds", "0.2", "--data-dir", data.string()});
    EXPECT_NE(second.code, 0);
    EXPECT_NE(second.output.find("already running with the data folder " + data.string()), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find(std::to_string(first.pid())), std::string::npos) << second.output;
    EXPECT_EQ(first.stop(SIGTERM), 0);
    EXPECT_TRUE(holdsSave(data / "prefs.sqlite3"));
}

TEST(TonkExe, GameRefusedTheDataFolderLeavesEveryFileInItAlone) {
    tonktest::TempDir dir;
    auto saved = tonk({"--headless", "--seconds", "0.2", "--data-dir", dir.path().string()});
    ASSERT_EQ(saved.code, 0) << saved.output;
    auto listing = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), readText(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    };
    std::string error;
    auto held = platform::DataDirLock::acquire(dir.path(), error);  // as a running game holds it
    ASSERT_TRUE(held) << error;
    const auto before = listing();
    auto refused = tonk({"--headless", "--seconds", "0.2", "--data-dir", dir.path().string()});
    EXPECT_NE(refused.code, 0);
    EXPECT_NE(refused.output.find("already running"), std::string::npos) << refused.output;
    EXPECT_TRUE(listing() == before);  // names and bytes (not printed: they are binary)
}

TEST(TonkExe, HangUpAndAnEarlyTerminateQuitAndSaveLikeAnyOtherQuit) {
    for (int sig : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(sig);
        tonktest::TempDir dir;
        const fs::path data = dir.path() / "data";
        Background game(data, dir.path() / "game.log");
        ASSERT_GT(game.pid(), 0);
        // The lock file is made right after the handlers are in place, long before any window.
        ASSERT_TRUE(game.waitFor(data / "tonk.lock"));
        const int code = game.stop(sig);
        EXPECT_EQ(code, 0) << readText(dir.path() / "game.log");
    }
    // After the first frames a hang-up saves the game.
    tonktest::TempDir dir;
    const fs::path data = dir.path() / "data";
    Background game(data, dir.path() / "game.log");
    ASSERT_TRUE(waitForLobby(game, data / "prefs.sqlite3"));
    EXPECT_EQ(game.stop(SIGHUP), 0) << readText(dir.path() / "game.log");
    EXPECT_TRUE(holdsSave(data / "prefs.sqlite3"));
}

TEST(TonkExe, TerminateDuringALongScreenshotQuitsSavesAndWritesNoPicture) {
    tonktest::TempDir dir;
    const fs::path data = dir.path() / "data", picture = dir.path() / "shot.png";
    Background game(data, dir.path() / "game.log", {"--screenshot", picture.string(), "--after", "100000000"});
    ASSERT_GT(game.pid(), 0);
    ASSERT_TRUE(waitForLobby(game, data / "prefs.sqlite3"));
    EXPECT_EQ(game.stop(SIGTERM), 1) << readText(dir.path() / "game.log");
    EXPECT_NE(readText(dir.path() / "game.log").find("screenshot not taken"), std::string::npos);
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_TRUE(holdsSave(data / "prefs.sqlite3"));
}

TEST(TonkExe, ACommandWhoseOutputCannotBeWrittenFails) {
    tonktest::TempDir dir;
    auto played = tonk({"--headless", "--autoplay", "--seconds", "60", "--data-dir", dir.path().string()});
    ASSERT_EQ(played.code, 0) << played.output;
    const std::string data = dir.path().string(), err = (dir.path() / "err.txt").string();
    const std::vector<std::string> commands = {
        "simulate --hands 2 -q",
        "simulate --hands 2 -q --json",
        "history --data-dir " + data,
        "history --all --json --data-dir " + data,
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command);
        // A full disk: every write to /dev/full fails.
        const int status = std::system((std::string(TONK_EXE) + " " + command + " > /dev/full 2> " + err).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        const std::string said = readText(err);
        EXPECT_EQ(said.rfind("tonk " + command.substr(0, command.find(' ')) + ": ", 0), 0u) << said;
        EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
        EXPECT_EQ(said.find("terminate called"), std::string::npos) << said;
    }
}

TEST(TonkExe, WithoutADisplayTheGameSaysSoInsteadOfPlayingInAWindowNoOneSees) {
    tonktest::TempDir dir;
    const fs::path log = dir.path() / "game.log";
    for (const char* display : {"", "DISPLAY=:97 "}) {  // none at all, and one nothing answers on
        SCOPED_TRACE(display);
        // Bounded, so that a game that did open an invisible window ends the test instead of hanging it.
        const std::string line = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + display +
                                 "timeout 30 " + TONK_EXE + " --settings /dev/null --data-dir " +
                                 (dir.path() / "data").string() + " > " + log.string() + " 2>&1";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << readText(log);  // not 124, the bound, nor 0: no window was shown
        EXPECT_NE(readText(log).find("cannot open a window: no display to show it on"), std::string::npos)
            << readText(log);
        EXPECT_NE(readText(log).find("no window could be opened"), std::string::npos) << readText(log);
    }
}

TEST(TonkExe, ANetworkSettingItDoesNotKnowIsNamedNotQuietlyTakenForAuto) {
    tonktest::TempDir dir;
    for (const char* value : {"false", "off", "maybe"}) {
        auto r = tonk({"--headless", "--seconds", "0.1", "--set", std::string("network.reachable=") + value,
                       "--data-dir", dir.path().string()});
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(std::string("setting network.reachable: '") + value + "' is not auto, yes or no; using auto"),
                  std::string::npos)
            << r.output;
    }
    auto known = tonk({"--headless", "--seconds", "0.1", "--set", "network.reachable=no", "--data-dir", dir.path().string()});
    EXPECT_EQ(known.output.find("network.reachable"), std::string::npos) << known.output;
}

TEST(TonkExe, ABadClipLengthIsNamedOnceThoughBothProvidersReadIt) {
    tonktest::TempDir dir;
    auto r = tonk({"--headless", "--seconds", "0.1", "--set", "ads.videoSeconds=abc", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string says = "setting ads.videoSeconds: 'abc' is not a number from 1 to 600; using 15";
    const size_t at = r.output.find(says);
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(says, at + 1), std::string::npos) << r.output;
}

TEST(TonkExe, AutoplayPlaysAtTheTableItIsGiven) {
    tonktest::TempDir dir;
    const std::string data = dir.path().string();
    auto played = tonk({"--headless", "--autoplay", "--seconds", "400", "--players", "3", "--mode", "noknock", "--boot",
                        "500", "--data-dir", data});
    ASSERT_EQ(played.code, 0) << played.output;
    auto listed = tonk({"history", "--all", "--json", "--data-dir", data}, false);
    ASSERT_EQ(listed.code, 0) << listed.output;
    const auto hands = nlohmann::json::parse(listed.output).at("hands");
    ASSERT_FALSE(hands.empty());
    for (const auto& h : hands) {
        EXPECT_EQ(h.at("table").get<std::string>(), "no knock 3 seats") << h.dump();
        EXPECT_EQ(h.at("boot").get<int64_t>(), 500) << h.dump();
    }
}

TEST(TonkExe, AResumeReportThatCannotBeWrittenFailsTheRun) {
    tonktest::TempDir dir;
    const fs::path written = dir.path() / "report.json", unwritable = dir.path() / "no-such-folder" / "report.json";
    // A fresh data folder: the lobby has no unfinished hand, which the report says.
    auto ok = tonk({"--headless", "--autoplay", "--seconds", "30", "--resume-report", written.string(), "--data-dir",
                    (dir.path() / "a").string()});
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_NE(readText(written).find("\"resumed\":false"), std::string::npos) << readText(written);
    auto refused = tonk({"--headless", "--autoplay", "--seconds", "30", "--resume-report", unwritable.string(),
                         "--data-dir", (dir.path() / "b").string()});
    EXPECT_NE(refused.code, 0) << refused.output;
    EXPECT_NE(refused.output.find("cannot write the resume report " + unwritable.string()), std::string::npos)
        << refused.output;
    EXPECT_EQ(refused.output.find("resume report written"), std::string::npos) << refused.output;
}

TEST(TonkExe, SaveThatFailsAtQuitIsAnErrorOnStderr) {
    tonktest::TempDir dir;
    // Another program's database where the store belongs: left alone, so nothing can be saved.
    const fs::path store = dir.path() / "prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA application_id=42; CREATE TABLE t(x);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string bytes = readText(store);
    auto r = tonk({"--headless", "--seconds", "0.5", "--data-dir", dir.path().string()});
    EXPECT_NE(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("could not be saved"), std::string::npos) << r.output;
    // The player was told in the game too, once.
    const std::string toast = "Your progress cannot be saved right now.";
    const size_t at = r.output.find(toast);
    EXPECT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(toast, at + 1), std::string::npos) << r.output;
    EXPECT_EQ(readText(store), bytes);
}

TEST(TonkExe, NamedSettingsFileThatCannotBeReadIsAnError) {
    tonktest::TempDir dir;
    std::ofstream(dir.path() / "bad.json") << "{\"a\": }";
    struct Case { fs::path file; const char* says; };
    const Case cases[] = {
        {dir.path() / "missing.json", "does not exist"},
        {dir.path(), "is a folder"},
        {dir.path() / "bad.json", "line 1, column 7"},
    };
    for (const auto& c : cases) {
        auto r = tonk({"--settings", c.file.string(), "--headless", "--seconds", "0.1", "--data-dir",
                       (dir.path() / "data").string()},
                      /*emptySettings=*/false);
        EXPECT_NE(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.file.string()), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir.path() / "data" / "prefs.sqlite3"));
    }
}

}  // namespace
