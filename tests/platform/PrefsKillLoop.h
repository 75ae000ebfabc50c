#pragma once
// Crash-safety harness for the SQLite preferences store, shared by the tests and the benchmark.
//
// A forked child flushes generation after generation (every key rewritten, one key added or
// removed by parity) and reports each finished flush through a pipe; the parent kills it with
// SIGKILL after a chosen delay and then checks that the file opens, passes a full integrity
// check and holds exactly one generation that is no older than the last one reported.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/sqlite/SqlitePrefs.h"

namespace tonktest {

// A fresh folder under the temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tonk-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline constexpr int kKillLoopKeys = 40;

// Writes generation `gen` into the store and flushes it.
inline bool writeGeneration(engine::Prefs& p, int gen) {
    for (int k = 0; k < kKillLoopKeys; ++k) p.setInt(fmt::format("k{}", k), gen);
    p.setString("label", fmt::format("generation {}", gen));
    if (gen % 2) p.setInt("odd", 1);
    else p.deleteKey("odd");
    p.setInt("gen", gen);
    return p.flush();
}

// The generation the store holds, or an explanation of why it holds no single one.
inline std::string checkWholeGeneration(const engine::Prefs& p, int& genOut) {
    const int gen = p.getInt("gen", 0);
    genOut = gen;
    if (gen == 0) {
        // Nothing flushed yet: the store must be empty of our keys.
        if (p.hasKey("k0") || p.hasKey("label") || p.hasKey("odd")) return "keys present without a generation";
        return {};
    }
    for (int k = 0; k < kKillLoopKeys; ++k) {
        int v = p.getInt(fmt::format("k{}", k), -1);
        if (v != gen) return fmt::format("k{} = {} in generation {}", k, v, gen);
    }
    if (p.getString("label") != fmt::format("generation {}", gen)) return "label from another generation";
    if (p.hasKey("odd") != (gen % 2 == 1)) return "odd marker from another generation";
    return {};
}

// Full integrity check straight through SQLite (also replays a left-over write-ahead log).
inline std::string rawIntegrity(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return "ok";
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

struct KillRun {
    std::string error;  // empty when the store survived whole, otherwise what was wrong
    int before = 0;     // generation held before the child started
    int after = 0;      // generation held after the kill
};

// One run: a child flushes into `dir` until it is killed `delayUs` microseconds after the fork.
inline KillRun killDuringFlushes(const std::filesystem::path& dir, unsigned delayUs) {
    KillRun run;
    auto failed = [&](std::string why) {
        run.error = std::move(why);
        return run;
    };
    const auto file = dir / platform::SqlitePrefs::kFileName;
    int before = 0;
    std::filesystem::create_directories(dir);
    if (std::filesystem::exists(file)) {  // a missing file is left for the child to create
        platform::SqlitePrefs prefs(file);
        before = prefs.getInt("gen", 0);
        run.before = before;
    }
    int fds[2];
    if (pipe(fds) != 0) return failed("pipe failed");
    pid_t pid = fork();
    if (pid < 0) return failed("fork failed");
    if (pid == 0) {
        close(fds[0]);
        platform::SqlitePrefs prefs(file);
        int gen = prefs.getInt("gen", 0);
        for (int i = 0; i < 100000; ++i) {
            ++gen;
            if (!writeGeneration(prefs, gen)) _exit(3);
            if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
        }
        _exit(0);
    }
    close(fds[1]);
    usleep(delayUs);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int lastReported = before, g = 0;
    while (read(fds[0], &g, sizeof g) == sizeof g) lastReported = g;
    close(fds[0]);
    if (WIFEXITED(status)) return failed(fmt::format("child ended by itself with status {}", WEXITSTATUS(status)));

    if (auto integrity = rawIntegrity(file); integrity != "ok") return failed("integrity check: " + integrity);
    platform::SqlitePrefs reopened(file);
    if (!reopened.setAsidePath().empty()) return failed("store was set aside as broken");
    if (!reopened.isOpen()) return failed("store does not open");
    int gen = 0;
    if (auto why = checkWholeGeneration(reopened, gen); !why.empty()) return failed(why);
    run.after = gen;
    // The kill may land between a commit and its report, never before a reported commit.
    if (gen != lastReported && gen != lastReported + 1)
        return failed(fmt::format("holds generation {} but {} was reported flushed", gen, lastReported));
    return run;
}

}  // namespace tonktest
