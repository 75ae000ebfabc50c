// Kills the real `tonk` with SIGKILL at random moments while it saves over and over (headless,
// paused and resumed every few frames, as a phone sent to the background would be), then checks
// the store as the next start would find it. Four data folders are driven side by side; the
// number of kills comes from TONK_KILL_RUNS (scripts/tonk-kill-loop runs thousands).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/PrefValue.h"
#include "platform/PrefsKillLoop.h"
#include "platform/sqlite/SqlitePrefs.h"
#include "support/SpawnTonk.h"

namespace {
namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// Every key one save writes together.
const char* const kSavedTogether[] = {
    "vibrate", "sound", "robots", "version", "UserName", "userChip", "profileUrl", "totalKnockPlay",
    "totalNoKnockPlay", "totalKnockWin", "totalNoKnockWin", "isFBLogin", "CurrentLevelChips", "currentLevel",
    "Quest",
};

// The store's rows as text, read straight through SQLite (which also replays a left-over journal).
Snapshot snapshot(const fs::path& store) {
    Snapshot rows;
    sqlite3* db = nullptr;
    if (!fs::exists(store) || sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? v : "";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

int64_t number(const Snapshot& s, const char* key) {
    auto it = s.find(key);
    return it == s.end() ? 0 : engine::parseDecimalInt64(it->second).value_or(-1);
}

// What is wrong with the store after a kill, given what it held before that run; empty when sound.
std::string checkAfterKill(const fs::path& store, const Snapshot& before, const Snapshot& after) {
    if (std::string integrity = tonktest::rawIntegrity(store); integrity != "ok") return "integrity: " + integrity;
    {
        platform::SqlitePrefs p(store);
        if (!p.setAsidePath().empty() || !p.isOpen()) return "the next start would not use the store";
    }
    if (after.count("version")) {
        for (const char* key : kSavedTogether)
            if (!after.count(key)) return std::string("a save without ") + key;
        if (!engine::parseDecimalInt64(after.at("userChip"))) return "userChip is not a number";
        for (const char* json : {"robots", "Quest"})
            if (!nlohmann::json::accept(after.at(json))) return std::string(json) + " is not whole JSON";
    } else {
        for (const char* key : kSavedTogether)
            if (after.count(key)) return std::string("part of a save: ") + key + " without version";
    }
    if (before.count("version") && !after.count("version")) return "a finished save was lost";
    if (before.count("UserName") && after.count("UserName") && before.at("UserName") != after.at("UserName"))
        return "the saved name changed";
    // The lobby counts its openings, one per run at most: never backwards, never two at once.
    const int64_t was = number(before, "GplusCount"), now = number(after, "GplusCount");
    if (now < was || now > was + 1) return "lobby count went from " + std::to_string(was) + " to " + std::to_string(now);
    return {};
}

// Settings of a desktop without the play-games service: the lobby then counts each opening in the
// store, so every run that reaches the lobby changes it.
pid_t spawnTonk(const fs::path& dataDir, const char* seconds = "100000") {
    return tonktest::spawnHeadlessTonk({"--seconds", seconds, "--pause-every", "0.05", "--data-dir", dataDir.string()});
}

// Microseconds a whole short run takes (start, lobby, first saves, exit) on this build: a
// sanitizer build starts many times slower, and the kills must still land among its saves.
int64_t shortRunUs() {
    tonktest::TempDir dir;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = spawnTonk(dir.path(), "0.1");
    if (pid > 0) tonktest::waitExit(pid);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
}

TEST(TonkKillLoop, KilledDuringItsOwnSavesTheStoreIsWholeEveryTime) {
    const char* env = std::getenv("TONK_KILL_RUNS");
    const int runs = env ? std::max(1, std::atoi(env)) : 200;
    constexpr int kFolders = 4;
    std::mt19937 rng(std::random_device{}());
    const unsigned seed = rng();
    rng.seed(seed);
    const int64_t runUs = shortRunUs();
    std::uniform_int_distribution<int> delayUs(static_cast<int>(std::max<int64_t>(2000, runUs / 4)),
                                               static_cast<int>(std::max<int64_t>(30000, runUs * 2)));

    struct Chain {
        tonktest::TempDir dir;
        Snapshot before;
        pid_t pid = -1;
        // A run left over by a failed check is not left playing.
        ~Chain() { tonktest::killAndReap(pid); }
    };
    std::vector<Chain> chains(kFolders);
    int withSave = 0, changed = 0;
    // A loaded machine starts four games at once more slowly than the one short run measured:
    // after a round in which no store changed, the kills come later (up to 20 times).
    double stretch = 1.0;
    for (int round = 0; round * kFolders < runs; ++round) {
        const int changedBefore = changed;
        for (auto& c : chains) {
            c.before = snapshot(c.dir.path() / "prefs.sqlite3");
            c.pid = spawnTonk(c.dir.path());
            ASSERT_GT(c.pid, 0);
        }
        usleep(static_cast<useconds_t>(delayUs(rng) * stretch));
        for (auto& c : chains) {
            usleep(static_cast<useconds_t>(delayUs(rng) * stretch / 8));  // each folder at its own moment
            tonktest::killAndReap(c.pid);
            c.pid = -1;
            const fs::path store = c.dir.path() / "prefs.sqlite3";
            const Snapshot after = snapshot(store);
            const std::string error = checkAfterKill(store, c.before, after);
            ASSERT_EQ(error, "") << "round " << round << ", seed " << seed;
            withSave += after.count("version") ? 1 : 0;
            changed += after != c.before ? 1 : 0;
        }
        if (changed == changedBefore) stretch = std::min(stretch * 1.5, 20.0);
    }
    std::printf("%d kills: %d stores held a save, %d changed in the run that was killed\n", runs, withSave, changed);
    RecordProperty("kills", runs);
    RecordProperty("storesChanged", changed);
    // The kills must have landed among saves, not only before the first one.
    EXPECT_GT(withSave, 0);
    EXPECT_GT(changed, runs / 10);
}

}  // namespace
