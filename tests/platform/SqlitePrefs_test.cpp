#include "platform/sqlite/SqlitePrefs.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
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
    // A value read as the other type gives the default, not a conversion.
    EXPECT_EQ(p.getInt("name", -7), -7);
    EXPECT_EQ(p.getString("chips", "def"), "def");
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
        {"another program's database", foreignDatabase(dir.path() / "foreign.db")},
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
            EXPECT_FALSE(p.hasKey("key0"));
            p.setInt("fresh", 1);
            ASSERT_TRUE(p.flush());
        }
        SqlitePrefs again(f);
        EXPECT_TRUE(again.setAsidePath().empty());
        EXPECT_EQ(again.getInt("fresh"), 1);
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

TEST_F(SqlitePrefsTest, NewerLayoutIsSetAsideRatherThanMisread) {
    {
        SqlitePrefs p(file());
        p.setInt("a", 1);
        ASSERT_TRUE(p.flush());
    }
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SqlitePrefs p(file());
    EXPECT_FALSE(p.setAsidePath().empty());
    EXPECT_FALSE(p.hasKey("a"));
}

}  // namespace
