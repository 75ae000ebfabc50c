// Runs the real `tonk` executable headless.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/PrefsKillLoop.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run { int code; std::string output; };

// Runs tonk with `args` (plus an empty settings file standing in for the user's); stdout and
// stderr together.
Run tonk(std::vector<std::string> args) {
    const char* exe = TONK_EXE;
    args.insert(args.begin(), {exe, "--settings", "/dev/null"});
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
}

TEST(TonkExe, UnknownSceneIsAnError) {
    tonktest::TempDir dir;
    auto r = tonk({"--headless", "--seconds", "0.1", "--scene", "NoSuchScene", "--data-dir", dir.path().string()});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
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

}  // namespace
