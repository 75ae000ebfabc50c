#include "platform/sqlite/SqlitePrefs.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <sqlite3.h>

#include "platform/PrefsKillLoop.h"

namespace {
namespace fs = std::filesystem;
using platform::SqlitePrefs;
using tonktest::TempDir;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SqlitePrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file() const { return dir.path() / SqlitePrefs::kFileName; }
};

TEST_F(SqlitePrefsTest, FlushedValuesSurviveReopenWithTheirTypes) {
    // Keys and texts that would break a statement built by pasting strings together.
    const std::string odd = "it's \"quoted\"; DROP TABLE prefs; --";
    {
        auto p = SqlitePrefs::inDataDir(dir.path());
        ASSERT_TRUE(p.isOpen());
        p.setInt("chips", 2147483647);
        p.setInt("neg", -2147483647 - 1);
        p.setString("name", "Ana");
        p.setString(odd, odd);
        p.setString("empty", "");
        p.setString("utf8", "caf\xc3\xa9 \xe2\x99\xa0");
        p.setInt("gone", 5);
        ASSERT_TRUE(p.flush());
        p.deleteKey("gone");
        ASSERT_TRUE(p.flush());
    }
    SqlitePrefs p(file());
    EXPECT_TRUE(p.setAsidePath().empty());
    EXPECT_EQ(p.getInt("chips"), 2147483647);
    EXPECT_EQ(p.getInt("neg"), -2147483647 - 1);
    EXPECT_EQ(p.getString("name"), "Ana");
    EXPECT_EQ(p.getString(odd), odd);
    EXPECT_TRUE(p.hasKey("empty"));
    EXPECT_EQ(p.getString("empty", "def"), "");
    EXPECT_EQ(p.getString("utf8"), "caf\xc3\xa9 \xe2\x99\xa0");
    EXPECT_FALSE(p.hasKey("gone"));
    // Text that is not a number reads as the integer default; an integer reads as its decimal text.
    EXPECT_EQ(p.getInt("name", -7), -7);
    EXPECT_EQ(p.getString("chips", "def"), "2147483647");
    EXPECT_EQ(p.getInt("missing", 9), 9);
}

TEST_F(SqlitePrefsTest, UnflushedChangesAreLostOnReopen) {
    {
        SqlitePrefs p(file());
        p.setInt("kept", 1);
        p.setString("over", "old");
        ASSERT_TRUE(p.flush());
        p.setInt("lost", 2);
        p.setString("over", "new");
        p.deleteKey("kept");
    }
    SqlitePrefs p(file());
    EXPECT_EQ(p.getInt("kept"), 1);
    EXPECT_EQ(p.getString("over"), "old");
    EXPECT_FALSE(p.hasKey("lost"));
}

TEST_F(SqlitePrefsTest, ReadsSeePendingChanges) {
    SqlitePrefs p(file());
    p.setInt("a", 1);
    p.setInt("b", 2);
    ASSERT_TRUE(p.flush());

    p.setString("a", "text now");  // retyped while pending
    p.deleteKey("b");
    p.setInt("c", 3);
    EXPECT_EQ(p.getString("a"), "text now");
    EXPECT_EQ(p.getInt("a", -1), -1);
    EXPECT_FALSE(p.hasKey("b"));
    EXPECT_EQ(p.getInt("c"), 3);
    EXPECT_TRUE(p.hasPending());

    ASSERT_TRUE(p.flush());
    EXPECT_FALSE(p.hasPending());
    EXPECT_EQ(p.getString("a"), "text now");
    EXPECT_FALSE(p.hasKey("b"));
}

TEST_F(SqlitePrefsTest, DeleteAllIsPendingUntilFlushAndKeepsLaterSets) {
    {
        SqlitePrefs p(file());
        p.setInt("a", 1);
        p.setInt("b", 2);
        ASSERT_TRUE(p.flush());
        p.deleteAll();
        p.setInt("b", 20);
        EXPECT_FALSE(p.hasKey("a"));
        EXPECT_EQ(p.getInt("b"), 20);
    }
    {
        SqlitePrefs p(file());  // the deleteAll above was never flushed
        EXPECT_EQ(p.getInt("a"), 1);
        p.deleteAll();
        p.setInt("b", 20);
        ASSERT_TRUE(p.flush());
    }
    SqlitePrefs p(file());
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("b"), 20);
}

// A store of another program: valid SQLite, but not ours.
std::string foreignDatabase(const fs::path& where) {
    sqlite3* db = nullptr;
    sqlite3_open(where.c_str(), &db);
    sqlite3_exec(db, "PRAGMA application_id=42; CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    std::string bytes = readAll(where);
    fs::remove(where);
    return bytes;
}

// One of our stores with its second half cut off.
std::string truncatedStore(const fs::path& where) {
    {
        SqlitePrefs p(where);
        for (int i = 0; i < 400; ++i) p.setString(fmt::format("key{}", i), std::string(200, 'x'));
        p.flush();
    }
    sqlite3* db = nullptr;  // fold the journal into the file so the cut hits real pages
    sqlite3_open(where.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readAll(where);
    fs::remove(where);
    return bytes.substr(0, bytes.size() / 2);
}

TEST_F(SqlitePrefsTest, BrokenFilesAreSetAsideAndReplacedByAFreshStore) {
    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        {"text", "these are not the bytes of a database\n"},
        {"header only", std::string("SQLite format 3\0", 16) + std::string(84, '\xff')},
        {"truncated store", truncatedStore(dir.path() / "cut.db")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const fs::path f = d.path() / SqlitePrefs::kFileName;
        writeAll(f, c.bytes);
        {
            SqlitePrefs p(f);
            ASSERT_TRUE(p.isOpen());
            ASSERT_FALSE(p.setAsidePath().empty());
            EXPECT_EQ(p.setAsidePath().parent_path(), d.path());
            EXPECT_EQ(readAll(p.setAsidePath()), c.bytes);  // kept byte for byte
            // Whatever was still readable came across with its value.
            for (int i = 0; i < 400; ++i) {
                const std::string key = fmt::format("key{}", i);
                if (p.hasKey(key)) {
                    EXPECT_EQ(p.getString(key), std::string(200, 'x')) << key;
                }
            }
            p.setInt("fresh", 1);
            ASSERT_TRUE(p.flush());
        }
        SqlitePrefs again(f);
        EXPECT_TRUE(again.setAsidePath().empty());
        EXPECT_EQ(again.getInt("fresh"), 1);
    }
}

// Files that open but are not ours to use: another program's database, one from a newer release.
// They are left exactly as they are; the run keeps its values in memory and says so once.
TEST_F(SqlitePrefsTest, ForeignOrNewerFilesAreLeftUntouchedAndTheRunIsUnsaved) {
    struct Case { const char* what; std::string bytes; };
    std::string newer;
    {
        TempDir d;
        const fs::path f = d.path() / "newer.db";
        {
            SqlitePrefs p(f);
            p.setInt("a", 1);
            ASSERT_TRUE(p.flush());
        }
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version=99; PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        newer = readAll(f);
    }
    const Case cases[] = {
        {"another program's database", foreignDatabase(dir.path() / "foreign.db")},
        {"newer layout", newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const fs::path f = d.path() / SqlitePrefs::kFileName;
        writeAll(f, c.bytes);
        SqlitePrefs p(f);
        EXPECT_FALSE(p.isOpen());
        EXPECT_TRUE(p.setAsidePath().empty());
        EXPECT_FALSE(p.hasKey("a"));
        std::vector<std::string> told;
        p.setUnsavedHandler([&](const std::string& m) { told.push_back(m); });
        p.setInt("b", 2);
        EXPECT_FALSE(p.flush());
        EXPECT_FALSE(p.flush());
        EXPECT_EQ(p.getInt("b"), 2);
        EXPECT_EQ(told, std::vector<std::string>{SqlitePrefs::kUnsavedMessage});
        EXPECT_EQ(readAll(f), c.bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
    }
}

// Another connection holding the file's lock for the whole opening (the game's timeout is cut
// short here so the test stays quick).
class LockedStore {
public:
    explicit LockedStore(const fs::path& f) {
        sqlite3_open(f.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    ~LockedStore() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SqlitePrefsTest, LockHeldElsewhereLeavesTheSaveUntouched) {
    {
        SqlitePrefs p(file());
        p.setString("userChip", "1234567");
        ASSERT_TRUE(p.flush());
    }
    LockedStore lock(file());
    SqlitePrefs p(file(), /*busyTimeoutMs=*/20);
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(p.setAsidePath().empty());
    int told = 0;
    p.setUnsavedHandler([&](const std::string&) { ++told; });
    EXPECT_EQ(told, 1);
    // The run goes on from scratch in memory...
    EXPECT_FALSE(p.hasKey("userChip"));
    p.setString("userChip", "50000");
    EXPECT_FALSE(p.flush());
    // ...and once the lock is gone its fresh start still does not replace the stored progress.
    lock.release();
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(told, 1);
    SqlitePrefs after(file());
    EXPECT_TRUE(after.setAsidePath().empty());
    EXPECT_EQ(after.getString("userChip"), "1234567");
}

TEST_F(SqlitePrefsTest, StoreThatCouldNotOpenIsTriedAgainAtTheNextSave) {
    { SqlitePrefs blank(file()); }  // a store with no progress in it yet
    LockedStore lock(file());
    SqlitePrefs p(file(), /*busyTimeoutMs=*/20);
    ASSERT_FALSE(p.isOpen());
    p.setInt("gen", 1);
    EXPECT_FALSE(p.flush());
    lock.release();
    p.setInt("gen", 2);
    EXPECT_TRUE(p.flush());
    EXPECT_TRUE(p.isOpen());
    SqlitePrefs after(file());
    EXPECT_EQ(after.getInt("gen"), 2);
}

TEST_F(SqlitePrefsTest, DamagedStoreKeepsEveryReadableKey) {
    {
        SqlitePrefs p(file());
        for (int i = 0; i < 30; ++i) p.setString(fmt::format("key{}", i), fmt::format("value {}", i));
        p.setInt("chips", 777);
        ASSERT_TRUE(p.flush());
    }
    // A second table whose root page gets overwritten: the integrity check fails, the prefs rows
    // still read.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE junk(x); INSERT INTO junk VALUES(randomblob(100));"
                     "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name='junk'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const int pageSize = 4096;
    sqlite3_close(db);
    std::string bytes = readAll(file());
    ASSERT_GE(bytes.size(), static_cast<size_t>(root * pageSize));
    std::fill_n(bytes.begin() + (root - 1) * pageSize, 16, '\x7f');
    writeAll(file(), bytes);

    {
        SqlitePrefs p(file());
        ASSERT_TRUE(p.isOpen());
        ASSERT_FALSE(p.setAsidePath().empty());
        EXPECT_EQ(readAll(p.setAsidePath()), bytes);
        EXPECT_EQ(p.salvagedKeys(), 31u);
        EXPECT_FALSE(p.hasPending());  // already in the fresh file
    }
    SqlitePrefs again(file());
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.getInt("chips"), 777);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(again.getString(fmt::format("key{}", i)), fmt::format("value {}", i));
}

// Rows written straight into the file the way another build or tool might have typed them.
TEST_F(SqlitePrefsTest, NumbersReadAlikeStoredAsIntegerOrDecimalText) {
    { SqlitePrefs blank(file()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('userChip', 123456789012), ('totalKnockPlay', '3'),"
                           "('neg', '-42'), ('padded', ' 17 '), ('word', 'abc'), ('frac', '3.5'),"
                           "('huge', '99999999999'), ('plusminus', '+-1'), ('small', 12)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto previous = engine::log::logger();
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
    engine::log::setLogger(std::make_shared<spdlog::logger>("test", sink));
    SqlitePrefs p(file());
    struct Case { const char* key; int asInt; std::string asText; };
    const Case cases[] = {
        {"userChip", -1, "123456789012"},  // an int64 that does not fit an int
        {"totalKnockPlay", 3, "3"},
        {"neg", -42, "-42"},
        {"padded", 17, " 17 "},
        {"word", -1, "abc"},
        {"frac", -1, "3.5"},
        {"huge", -1, "99999999999"},
        {"plusminus", -1, "+-1"},
        {"small", 12, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(p.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(p.getString(c.key, "def"), c.asText);
    }
    engine::log::setLogger(previous);
    // One line for each key that fell back, however often it was read.
    std::vector<std::string> fallbacks;
    for (const auto& line : sink->last_formatted())
        if (line.find("does not read as") != std::string::npos) fallbacks.push_back(line);
    EXPECT_EQ(fallbacks.size(), 5u);
    for (const char* key : {"userChip", "word", "frac", "huge", "plusminus"}) {
        EXPECT_EQ(std::count_if(fallbacks.begin(), fallbacks.end(),
                                [&](const std::string& l) { return l.find(key) != std::string::npos; }),
                  1)
            << key;
    }
}

TEST_F(SqlitePrefsTest, EmptyFileIsAFreshStoreNotABrokenOne) {
    writeAll(file(), "");
    SqlitePrefs p(file());
    EXPECT_TRUE(p.isOpen());
    EXPECT_TRUE(p.setAsidePath().empty());
    p.setInt("x", 1);
    EXPECT_TRUE(p.flush());
}

TEST_F(SqlitePrefsTest, SecondSetAsideOnTheSameSecondGetsItsOwnName) {
    writeAll(file(), "junk one");
    fs::path first = SqlitePrefs(file()).setAsidePath();
    fs::remove(file());
    writeAll(file(), "junk two");
    fs::path second = SqlitePrefs(file()).setAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(readAll(first), "junk one");
    EXPECT_EQ(readAll(second), "junk two");
}

TEST_F(SqlitePrefsTest, UnusableFolderKeepsValuesInMemoryAndReportsFailedFlush) {
    writeAll(dir.path() / "plain-file", "x");
    auto p = SqlitePrefs::inDataDir(dir.path() / "plain-file" / "sub");
    EXPECT_FALSE(p.isOpen());
    p.setInt("a", 1);
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(p.getInt("a"), 1);
}

TEST_F(SqlitePrefsTest, FileCarriesIdentityAndWriteAheadJournal) {
    { SqlitePrefs p(file()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    auto intOf = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_step(st);
        std::string v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(intOf("PRAGMA application_id"), std::to_string(SqlitePrefs::kApplicationId));
    EXPECT_EQ(intOf("PRAGMA user_version"), std::to_string(SqlitePrefs::kSchemaVersion));
    EXPECT_EQ(intOf("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
}

}  // namespace
