// The hand history on disk: real SHA-256 and OS seeds, every write kept across a reopen, and
// files that are not ours left alone.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cards/FairDeal.h"
#include "platform/sqlite/SqliteHandLedger.h"
#include "support/EnvVar.h"

namespace fs = std::filesystem;
using platform::SqliteHandLedger;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tonk-history-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    fs::path file() const { return path / SqliteHandLedger::kFileName; }
};

engine::HandRecord startOf(const std::string& table) {
    engine::HandRecord h;
    h.startedMs = 1766550000000;
    h.table = table;
    h.boot = 500;
    h.seats = {"Ann Lee", "Robot \"Bo\""};
    h.strengths = {"standard", "strong"};
    h.seedHex = std::string(64, 'a');
    h.commitment = std::string(64, 'c');
    h.faces = {"L_1", "L_2", "L_3"};
    h.deck = {"L_3", "L_1", "L_2"};
    return h;
}

// A history as the first layout wrote it (no robots' strengths), holding one classic hand.
bool writeFirstLayout(const fs::path& file) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db,
                                 "CREATE TABLE hands(id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL, table_kind TEXT NOT NULL,"
                                 " boot INTEGER NOT NULL, seats TEXT NOT NULL, seed TEXT NOT NULL, commitment TEXT NOT NULL,"
                                 " faces TEXT NOT NULL, deck TEXT NOT NULL, finished INTEGER NOT NULL DEFAULT 0,"
                                 " ending TEXT NOT NULL DEFAULT '', winners TEXT NOT NULL DEFAULT '[]',"
                                 " payout INTEGER NOT NULL DEFAULT 0, balance_after INTEGER NOT NULL DEFAULT 0);"
                                 "CREATE TABLE moves(hand INTEGER NOT NULL, seq INTEGER NOT NULL, seat INTEGER NOT NULL,"
                                 " kind TEXT NOT NULL, cards TEXT NOT NULL, PRIMARY KEY(hand, seq));"
                                 "INSERT INTO hands(started_ms, table_kind, boot, seats, seed, commitment, faces, deck)"
                                 " VALUES(1, 'classic 2 seats', 500, '[\"You\",\"Bo\"]', '', '', 'L_1', 'L_1');"
                                 "PRAGMA application_id=1416579176; PRAGMA user_version=1;",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

TEST(SqliteHandLedger, DigestIsSha256) {
    EXPECT_EQ(fair::toHex(SqliteHandLedger::digest("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(fair::toHex(SqliteHandLedger::digest("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(SqliteHandLedger, FreshSeedsComeFromTheSystemUnlessTheRunIsSeeded) {
    TempDir d;
    SqliteHandLedger fair(d.file(), false);
    const auto a = fair.freshSeed(), b = fair.freshSeed();
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    SqliteHandLedger dev(d.file(), true);
    EXPECT_FALSE(dev.freshSeed());
}

TEST(SqliteHandLedger, AHistoryLockedLongerThanSQLitesOwnWaitOpensOnceTheLockPasses) {
    TempDir d;
    int64_t id = 0;
    {
        SqliteHandLedger l(d.file(), false);
        ASSERT_TRUE(l.isOpen()) << l.error();
        id = l.begin(startOf("classic 2 seats"));
    }
    // Another connection holds the file to itself past SQLite's two-second wait, then lets go.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(d.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE hands SET boot = boot;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    SqliteHandLedger l(d.file(), false);
    release.join();
    ASSERT_TRUE(l.isOpen()) << l.error();
    EXPECT_TRUE(l.find(id));
}

TEST(SqliteHandLedger, HandsAndMovesSurviveAReopen) {
    TempDir d;
    int64_t first = 0, second = 0;
    {
        SqliteHandLedger l(d.file(), false);
        ASSERT_TRUE(l.isOpen()) << l.error();
        first = l.begin(startOf("classic 2 seats"));
        l.append(first, {0, "deal", "L_2"});
        l.append(first, {2, "discard", "L_1"});
        engine::HandRecord end;
        end.ending = "tonk";
        end.winners = {2};
        end.payout = 0;
        end.balanceAfter = 9500;
        l.finish(first, end);
        end.ending = "knock";
        l.finish(first, end);  // a finished hand is never rewritten
        second = l.begin(startOf("no knock 3 seats"));
        l.append(second, {1, "deck", "L_3"});
    }  // closed as a kill would leave it: the second hand unfinished
    SqliteHandLedger l(d.file(), false);
    ASSERT_TRUE(l.isOpen());
    const auto hands = l.last(10);
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_EQ(hands[0].id, first);
    EXPECT_TRUE(hands[0].finished);
    EXPECT_EQ(hands[0].ending, "tonk");
    EXPECT_EQ(hands[0].winners, std::vector<int>{2});
    EXPECT_EQ(hands[0].balanceAfter, 9500);
    EXPECT_EQ(hands[0].seats, (std::vector<std::string>{"Ann Lee", "Robot \"Bo\""}));
    EXPECT_EQ(hands[0].deck, (std::vector<std::string>{"L_3", "L_1", "L_2"}));
    EXPECT_EQ(hands[0].strengths, (std::vector<std::string>{"standard", "strong"}));
    EXPECT_EQ(hands[0].moves, (std::vector<engine::HandMove>{{0, "deal", "L_2"}, {2, "discard", "L_1"}}));
    EXPECT_FALSE(hands[1].finished);
    EXPECT_EQ(hands[1].table, "no knock 3 seats");
    // Moves of a hand begun before the reopen go on after the ones already stored.
    l.append(second, {1, "discard", "L_3"});
    ASSERT_TRUE(l.find(second));
    EXPECT_EQ(l.find(second)->moves.size(), 2u);
    EXPECT_EQ(l.find(second)->moves[1].kind, "discard");
    EXPECT_EQ(l.last(1).size(), 1u);
    EXPECT_EQ(l.last(1)[0].id, second);
    EXPECT_FALSE(l.find(99));
}

TEST(SqliteHandLedger, AForeignDatabaseIsLeftAloneAndNothingIsRecorded) {
    TempDir d;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(d.file().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA application_id=12345; CREATE TABLE mine(x); INSERT INTO mine VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    SqliteHandLedger l(d.file(), false);
    EXPECT_FALSE(l.isOpen());
    EXPECT_NE(l.error().find("not a hand history"), std::string::npos);
    EXPECT_EQ(l.begin(startOf("classic 2 seats")), 0);
    ASSERT_EQ(sqlite3_open(d.file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM mine", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(SqliteHandLedger, AHistoryOfTheFirstLayoutKeepsItsHandsAndGainsTheRobotsStrengths) {
    TempDir d;
    ASSERT_TRUE(writeFirstLayout(d.file()));
    SqliteHandLedger l(d.file(), false);
    ASSERT_TRUE(l.isOpen()) << l.error();
    ASSERT_TRUE(l.find(1));
    EXPECT_EQ(l.find(1)->table, "classic 2 seats");
    EXPECT_TRUE(l.find(1)->strengths.empty());
    auto h = startOf("no knock 2 seats");
    const int64_t id = l.begin(h);
    ASSERT_TRUE(l.find(id));
    EXPECT_EQ(l.find(id)->strengths, h.strengths);
}

namespace {

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `dir` whose names start with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace

TEST(SqliteHandLedger, ADamagedHistoryIsMovedAsideByTheGameAndANewOneRecords) {
    // A whole page of noise (not a database), and a history cut short inside its first page.
    const std::string noise(4096, '\x5a');
    std::string cut;
    {
        TempDir whole;
        SqliteHandLedger l(whole.file(), false);
        l.begin(startOf("classic 2 seats"));
        sqlite3* db = nullptr;  // folds the journal in so the file holds everything
        sqlite3_open(whole.file().c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        cut = bytesOf(whole.file()).substr(0, 100);
    }
    for (const std::string& damaged : {noise, cut}) {
        TempDir d;
        std::ofstream(d.file(), std::ios::binary) << damaged;
        {
            // A command that only reads leaves the file as it is and says why, in SQLite's words.
            SqliteHandLedger reader(d.file(), false);
            EXPECT_FALSE(reader.isOpen());
            EXPECT_NE(reader.error().find("cannot be read: "), std::string::npos) << reader.error();
            EXPECT_EQ(bytesOf(d.file()), damaged);
        }
        SqliteHandLedger game(d.file(), false, SqliteHandLedger::Damaged::SetAside);
        ASSERT_TRUE(game.isOpen()) << game.error();
        const auto kept = filesStartingWith(d.path, std::string(SqliteHandLedger::kFileName) + ".broken-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(bytesOf(kept[0]), damaged);
        const int64_t id = game.begin(startOf("classic 2 seats"));
        EXPECT_GT(id, 0);
        EXPECT_TRUE(game.find(id));
    }
}

TEST(SqliteHandLedger, AHistoryFromANewerVersionIsLeftAloneEvenByTheGame) {
    TempDir d;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(d.file().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA application_id=1416579176; PRAGMA user_version=99; CREATE TABLE later(x);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = bytesOf(d.file());
    SqliteHandLedger l(d.file(), false, SqliteHandLedger::Damaged::SetAside);
    EXPECT_FALSE(l.isOpen());
    EXPECT_NE(l.error().find("was written by a newer version (layout 99)"), std::string::npos) << l.error();
    EXPECT_EQ(l.error().find("not an error"), std::string::npos) << l.error();
    EXPECT_EQ(bytesOf(d.file()), before);
    EXPECT_TRUE(filesStartingWith(d.path, std::string(SqliteHandLedger::kFileName) + ".broken-").empty());
}

TEST(SqliteHandLedger, ReadingAHistoryChangesNothingInItEvenAnOlderLayout) {
    TempDir d;
    ASSERT_TRUE(writeFirstLayout(d.file()));
    const std::string before = bytesOf(d.file());
    {
        auto reader = SqliteHandLedger::forReading(d.file());
        ASSERT_TRUE(reader->isOpen()) << reader->error();
        ASSERT_TRUE(reader->find(1));
        EXPECT_EQ(reader->find(1)->table, "classic 2 seats");
        EXPECT_TRUE(reader->find(1)->strengths.empty());
        EXPECT_EQ(reader->last(5).size(), 1u);
        EXPECT_EQ(reader->begin(startOf("classic 2 seats")), 0);  // nothing is recorded through it
    }
    EXPECT_EQ(bytesOf(d.file()), before);  // not brought up to date, no journal switched on
    EXPECT_FALSE(fs::exists(d.file().string() + "-wal"));
}

namespace {

// Makes a folder one this test's process cannot write, for as long as it lives: its write bits are
// taken away, or, for root (whom they do not stop), it is mounted read-only in a mount namespace of
// the process's own. False when neither can be done here.
class Unwritable {
public:
    explicit Unwritable(const fs::path& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            chmodded_ = true;
        } else if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            mounted_ = true;
            ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
    }
    ~Unwritable() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        if (chmodded_) fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    }
    explicit operator bool() const { return ::access(dir_.c_str(), W_OK) != 0; }

private:
    fs::path dir_;
    bool chmodded_ = false, mounted_ = false;
};

}  // namespace

TEST(SqliteHandLedger, AHistoryInAFolderThisUserCannotWriteIsReadWithItsJournal) {
    TempDir d;
    const fs::path live = d.path / "live", backup = d.path / "backup", scratch = d.path / "scratch";
    for (const fs::path& dir : {live, backup, scratch}) fs::create_directories(dir);
    const fs::path liveFile = live / SqliteHandLedger::kFileName, backupFile = backup / SqliteHandLedger::kFileName;
    // Copies made for reading go to a folder of the test's own, to see that none is left behind.
    tonktest::EnvVar tmpdir("TMPDIR", scratch.c_str());
    int64_t first = 0, newest = 0;
    {
        // A game whose newest hands are still in the journal when it is killed: the files are
        // copied as they are while it runs (the copy of its journal's index is left out).
        SqliteHandLedger game(liveFile, false);
        first = game.begin(startOf("classic 2 seats"));
        engine::HandRecord end;
        end.ending = "knock";
        end.winners = {0};
        end.payout = 1000;
        end.balanceAfter = 11000;
        game.finish(first, end);
        newest = game.begin(startOf("no knock 3 seats"));
        game.append(newest, {1, "deck", ""});
        ASSERT_GT(fs::file_size(liveFile.string() + "-wal"), 0u);
        fs::copy_file(liveFile, backupFile);
        fs::copy_file(liveFile.string() + "-wal", backupFile.string() + "-wal");
    }
    {
        Unwritable readOnly(backup);
        if (!readOnly) GTEST_SKIP() << "no way to make a folder unwritable here";
        auto reader = SqliteHandLedger::forReading(backupFile);
        ASSERT_TRUE(reader->isOpen()) << reader->error();
        EXPECT_EQ(reader->last(10).size(), 2u);
        ASSERT_TRUE(reader->find(first));
        EXPECT_EQ(reader->find(first)->ending, "knock");
        ASSERT_TRUE(reader->find(newest));
        EXPECT_EQ(reader->find(newest)->table, "no knock 3 seats");
        EXPECT_EQ(reader->find(newest)->moves.size(), 1u);
    }
    EXPECT_TRUE(fs::is_empty(scratch)) << "the reader's copy is removed with it";
}
