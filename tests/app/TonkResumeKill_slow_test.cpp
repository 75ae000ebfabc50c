// Kills the real `tonk` with SIGKILL at random moments while its player's seat plays hands by
// itself (headless, paused and resumed now and then, so that it also saves mid-hand), starts it
// again, lets it resume the hand and compares: every seat's cards, the deck, the balance and the
// move list must be exactly what the killed run had. Four data folders go side by side, each a
// chain of kills and resumes of the same hands; TONK_RESUME_KILLS sets how many kills
// (scripts/tonk-resume-kill-loop runs thousands).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/PrefsKillLoop.h"
#include "platform/sqlite/SqliteHandLedger.h"
#include "support/SpawnTonk.h"

namespace {
namespace fs = std::filesystem;
using Seats = std::map<int, std::multiset<std::string>>;

pid_t spawnTonk(const fs::path& dataDir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--autoplay", "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return tonktest::spawnHeadlessTonk(args);
}

// One saved key, read straight through SQLite (nothing when the store or the key is missing).
std::optional<std::string> savedKey(const fs::path& store, const char* key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (fs::exists(store) && sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// How far a folder's history has come: each hand begun, each move recorded and each hand ended
// counts one. Read straight through SQLite while the game writes: with its write-ahead journal a
// reader neither waits for the writer nor holds it up. -1 while there is nothing to read.
int64_t historySteps(const fs::path& dir) {
    const fs::path file = dir / platform::SqliteHandLedger::kFileName;
    sqlite3* db = nullptr;
    int64_t out = -1;
    if (fs::exists(file) && sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT COUNT(*) FROM moves) + (SELECT COUNT(*) FROM hands)"
                               " + (SELECT COUNT(*) FROM hands WHERE finished)",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Lets a run play until its folder's history stands `steps` further than `from`: however slowly
// a loaded machine starts the game and replays the hand, the kill then lands in play and the
// hands go on towards their ends. False when the run ended by itself first (it has been reaped;
// `how` then says how it ended).
bool playOn(pid_t pid, const fs::path& dir, int64_t from, int steps, std::string& how) {
    while (historySteps(dir) < from + steps) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            how = WIFEXITED(status) ? "with exit code " + std::to_string(WEXITSTATUS(status))
                                    : "by signal " + std::to_string(WTERMSIG(status));
            return false;
        }
        usleep(1000);
    }
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string movesText(const std::vector<engine::HandMove>& moves) {
    std::string out = std::to_string(moves.size()) + " moves, the last";
    for (size_t i = moves.size() > 3 ? moves.size() - 3 : 0; i < moves.size(); ++i)
        out += " [" + std::to_string(moves[i].seat) + " " + moves[i].kind + " " + moves[i].cards + "]";
    return out;
}

// Every seat's cards as the moves leave them.
Seats seatsAfter(const std::vector<engine::HandMove>& moves) {
    Seats seats;
    for (const auto& m : moves) {
        const auto cards = words(m.cards);
        auto& hand = seats[m.seat];
        if (m.kind == "deal" || m.kind == "deck" || m.kind == "open") {
            for (const auto& c : cards) hand.insert(c);
        } else if (m.kind == "spread" || m.kind == "discard") {
            for (const auto& c : cards)
                if (auto it = hand.find(c); it != hand.end()) hand.erase(it);
        } else if (m.kind == "hit" && !cards.empty()) {
            if (auto it = hand.find(cards.front()); it != hand.end()) hand.erase(it);
        }
    }
    return seats;
}

struct Expected {
    bool resumable = false;
    int64_t hand = 0;
    size_t moves = 0;
    std::vector<engine::HandMove> record;
    // The record ends with the player's last card laid and without the tonk that follows it in
    // the same instant: the kill fell between those two writes, and the resumed table tonks.
    bool tonkOwed = false;
    Seats seats;
    size_t deck = 0;
    int64_t balance = 0;
    int64_t floor = -1;
};

// What the killed run had on the table, from what it left: the history and the saved balance.
Expected expectedAfterKill(const fs::path& dir) {
    Expected e;
    platform::SqliteHandLedger ledger(dir / platform::SqliteHandLedger::kFileName, false);
    const auto last = ledger.last(2);
    if (last.empty() || last.back().finished) return e;
    const engine::HandRecord& h = last.back();
    e.resumable = true;
    e.hand = h.id;
    e.moves = h.moves.size();
    e.record = h.moves;
    e.seats = seatsAfter(h.moves);
    const bool laidLast = !h.moves.empty() && h.moves.back().seat == 0 &&
                          (h.moves.back().kind == "spread" || h.moves.back().kind == "hit");
    e.tonkOwed = laidLast && (!e.seats.contains(0) || e.seats.at(0).empty());
    size_t taken = 0;
    for (const auto& m : h.moves) taken += m.kind == "deal" || m.kind == "deck";
    e.deck = h.deck.size() - taken;
    // The balance as the killed run had it: the save holds it with this hand's id when it holds
    // the boot, and without it the boot is still to be taken. Nothing saved yet: not told.
    const auto chips = savedKey(dir / "prefs.sqlite3", "userChip");
    const bool holdsBoot = savedKey(dir / "prefs.sqlite3", "handInPlay") == std::to_string(h.id);
    e.balance = chips ? std::stoll(*chips) - (holdsBoot ? 0 : h.boot) : -1;
    // A level bonus the save still owes is paid by the lobby of the next start, before the
    // question: the balance then differs from the killed run's by that bonus, as it should.
    if (const auto owed = savedKey(dir / "prefs.sqlite3", "pendingLevelUps"); owed && *owed != "[]") e.balance = -1;
    // And from the history alone, a floor: the previous hand's end less one boot (between hands
    // and during this one the balance can only grow, by a top-up or a level bonus).
    e.floor = last.size() == 2 ? last.front().balanceAfter - h.boot : -1;
    return e;
}

TEST(TonkResumeKill, KilledMidHandTheResumedTableIsExactlyAsItStood) {
    const char* env = std::getenv("TONK_RESUME_KILLS");
    const int kills = env ? std::max(1, std::atoi(env)) : 200;
    constexpr int kFolders = 4;
    std::mt19937 rng(std::random_device{}());
    const unsigned seed = rng();
    rng.seed(seed);
    std::uniform_int_distribution<int> delayUs(20000, 90000);
    // Most kills wait for the run to add 1 to 12 steps to the history first; the others land at
    // a moment of the clock alone, which on a slow start is still in the start or the replay.
    std::uniform_int_distribution<int> stepsFirst(1, 12);

    struct Chain {
        tonktest::TempDir dir;
        pid_t pid = -1;
        int64_t steps = 0;
        Expected want;
        // A run left over by a failed check is not left playing.
        ~Chain() { tonktest::killAndReap(pid); }
    };
    std::vector<Chain> chains(kFolders);
    int resumed = 0, checkedBalance = 0, longest = 0, tonksOwed = 0;
    std::set<std::string> endings;
    for (int round = 0; round * kFolders < kills; ++round) {
        for (auto& c : chains) {
            c.steps = std::max<int64_t>(0, historySteps(c.dir.path()));
            // Pauses every half virtual second: saves land in the middle of hands too. An hour
            // of virtual play is hundreds of hands: a run that ends by itself stopped playing.
            c.pid = spawnTonk(c.dir.path(), {"--seconds", "3600", "--pause-every", "0.5"});
            ASSERT_GT(c.pid, 0);
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        for (auto& c : chains) {
            const int steps = rng() % 4 == 0 ? 0 : stepsFirst(rng);
            std::string how;
            if (steps > 0 && !playOn(c.pid, c.dir.path(), c.steps, steps, how)) {
                c.pid = -1;
                FAIL() << "the run ended by itself (" << how << ") before its history came " << steps
                       << " steps further, round " << round << ", seed " << seed;
            }
            usleep(static_cast<useconds_t>(delayUs(rng) / 8));
            tonktest::killAndReap(c.pid);
            c.pid = -1;
        }
        for (auto& c : chains) {
            c.want = expectedAfterKill(c.dir.path());
            fs::remove(c.dir.path() / "report.json");
            c.pid = spawnTonk(c.dir.path(), {"--seconds", "600", "--resume-report", (c.dir.path() / "report.json").string()});
            ASSERT_GT(c.pid, 0);
        }
        for (auto& c : chains) {
            const int exit = tonktest::waitExit(c.pid);
            c.pid = -1;
            ASSERT_EQ(exit, 0) << "round " << round << ", seed " << seed;
            const Expected& want = c.want;
            std::ifstream in(c.dir.path() / "report.json");
            const nlohmann::json got = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(got.is_object()) << "no report, round " << round << ", seed " << seed;
            const std::string where = "round " + std::to_string(round) + ", seed " + std::to_string(seed) + ": " + got.dump();
            ASSERT_EQ(got.value("resumed", false), want.resumable) << where;
            if (!want.resumable) continue;
            ++resumed;
            longest = std::max(longest, static_cast<int>(want.moves));
            EXPECT_EQ(got.at("hand").get<int64_t>(), want.hand) << where;
            EXPECT_EQ(got.at("moves").get<size_t>(), want.moves) << where;
            EXPECT_EQ(got.at("deck").get<size_t>(), want.deck) << where;
            Seats seats;
            for (const auto& [seat, cards] : got.at("seats").items())
                for (const auto& card : cards) seats[std::stoi(seat)].insert(card.get<std::string>());
            // A seat that holds nothing (dealt nothing yet, or played out) counts as absent.
            Seats wanted = want.seats;
            std::erase_if(wanted, [](const auto& s) { return s.second.empty(); });
            EXPECT_EQ(seats, wanted) << where;
            if (want.balance >= 0) {
                EXPECT_EQ(got.at("balance").get<int64_t>(), want.balance) << where;
                ++checkedBalance;
            }
            if (want.floor >= 0) {
                EXPECT_GE(got.at("balance").get<int64_t>(), want.floor) << where << " (a boot taken twice)";
            }
            // The record of the kill is untouched by the resume. The resumed run reports and
            // quits in the frame its table caught up, so it adds nothing of its own, except the
            // tonk a kill between the last card laid and that tonk's write left owed.
            platform::SqliteHandLedger ledger(c.dir.path() / platform::SqliteHandLedger::kFileName, false);
            const auto h = ledger.find(want.hand);
            ASSERT_TRUE(h);
            std::vector<engine::HandMove> record = want.record;
            if (want.tonkOwed) {
                record.push_back({0, "tonk", ""});
                ++tonksOwed;
            }
            EXPECT_TRUE(h->moves == record) << where << "; the record now: " << movesText(h->moves) << "; the kill left "
                                            << movesText(want.record) << (want.tonkOwed ? " and a tonk owed" : "");
            EXPECT_FALSE(h->finished) << where;
        }
        if (HasFailure()) break;
    }
    for (auto& c : chains) {
        platform::SqliteHandLedger ledger(c.dir.path() / platform::SqliteHandLedger::kFileName, false);
        for (const auto& h : ledger.last(100000))
            if (h.finished) endings.insert(h.ending);
    }
    std::printf("%d kills: %d hands resumed (up to %d moves, %d with a tonk owed), %d balances checked, endings seen: %zu\n", kills,
                resumed, longest, tonksOwed, checkedBalance, endings.size());
    RecordProperty("resumed", resumed);
    // The kills must have landed in hands, and hands must have gone on to their ends after resumes.
    EXPECT_GT(resumed, kills / 4);
    EXPECT_GT(checkedBalance, resumed / 2);
    EXPECT_FALSE(endings.empty());
}

}  // namespace
