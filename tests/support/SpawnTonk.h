#pragma once
// Starts the real `tonk` headless in the background (tests of the app folder, which know
// TONK_EXE), for tests that kill it at moments of their choosing. Its output goes to /dev/null.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PrefsKillLoop.h"

extern char** environ;

namespace tonktest {

// A settings file that switches the play-games cloud off: killed runs never touch a cloud folder.
inline const std::filesystem::path& noCloudSettings() {
    static TempDir dir;
    static const std::filesystem::path file = [] {
        const std::filesystem::path f = dir.path() / "settings.json";
        std::ofstream(f) << R"({"cloud": {"enabled": false}})";
        return f;
    }();
    return file;
}

// `tonk --settings <no cloud> --headless` followed by `args`; -1 when it could not be started.
inline pid_t spawnHeadlessTonk(const std::vector<std::string>& args) {
    std::vector<std::string> all = {TONK_EXE, "--settings", noCloudSettings().string(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, TONK_EXE, &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits for the run to end: its exit code, or -1 when a signal ended it.
inline int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Kills a run still going and reaps it (a run left over by a failed check is not left playing).
inline void killAndReap(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace tonktest
