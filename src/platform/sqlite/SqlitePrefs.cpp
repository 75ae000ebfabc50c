#include "platform/sqlite/SqlitePrefs.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;

// A prepared statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// First column of the first row of a query as an integer; nullopt when the query fails.
std::optional<sqlite3_int64> queryInt(sqlite3* db, const char* sql) {
    Stmt st(db, sql);
    if (!st || sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(st.s, 0);
}

std::optional<std::string> queryText(sqlite3* db, const char* sql) {
    Stmt st(db, sql);
    if (!st || sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    const unsigned char* t = sqlite3_column_text(st.s, 0);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

std::string timestampSuffix() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

SqlitePrefs::SqlitePrefs(fs::path file) : file_(std::move(file)) {
    std::string why;
    if (openExisting(why)) return;
    engine::log::warn("prefs: {} is not a readable store ({}); setting it aside", file_.string(), why);
    setAsideBrokenFile();
    if (!openExisting(why)) {
        engine::log::error("prefs: cannot create a store at {} ({}); values kept in memory only",
                           file_.string(), why);
    }
}

SqlitePrefs SqlitePrefs::inDataDir(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) engine::log::error("prefs: cannot create folder {}: {}", dataDir.string(), ec.message());
    return SqlitePrefs(dataDir / kFileName);
}

SqlitePrefs::~SqlitePrefs() {
    if (db_) sqlite3_close(db_);
}

SqlitePrefs::SqlitePrefs(SqlitePrefs&& o) noexcept
    : file_(std::move(o.file_)),
      setAside_(std::move(o.setAside_)),
      db_(std::exchange(o.db_, nullptr)),
      committed_(std::move(o.committed_)),
      pending_(std::move(o.pending_)),
      clearAll_(o.clearAll_) {}

bool SqlitePrefs::openExisting(std::string& why) {
    committed_.clear();
    auto fail = [&](const std::string& reason) {
        why = reason;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        committed_.clear();
        return false;
    };
    const bool existed = fs::exists(file_);
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Reading the header is the first real access: a file that is not a database fails here.
    auto appId = queryInt(db_, "PRAGMA application_id");
    auto version = queryInt(db_, "PRAGMA user_version");
    if (!appId || !version) return fail(sqlite3_errmsg(db_));
    const bool blank = *appId == 0 && *version == 0 &&
                       queryInt(db_, "SELECT count(*) FROM sqlite_schema").value_or(-1) == 0;
    if (!blank) {
        if (*appId != kApplicationId) return fail(fmt::format("application id {:#x}", *appId));
        if (*version != kSchemaVersion) return fail(fmt::format("layout version {}", *version));
        auto check = queryText(db_, "PRAGMA quick_check");
        if (!check) return fail(sqlite3_errmsg(db_));
        if (*check != "ok") return fail("integrity check: " + *check);
    }

    auto mode = queryText(db_, "PRAGMA journal_mode=WAL");
    if (!mode || *mode != "wal") return fail("cannot use a write-ahead journal");
    if (!exec(db_, "PRAGMA synchronous=FULL")) return fail(sqlite3_errmsg(db_));
    if (blank) {
        // One transaction, so a kill while creating leaves a blank file, never half a layout.
        const std::string init = fmt::format(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL)"
            " STRICT, WITHOUT ROWID;"
            "PRAGMA application_id={};PRAGMA user_version={};COMMIT;",
            kApplicationId, kSchemaVersion);
        if (!exec(db_, init.c_str())) {
            std::string msg = sqlite3_errmsg(db_);
            exec(db_, "ROLLBACK");
            return fail(msg);
        }
        if (existed) engine::log::debug("prefs: initialised empty file {}", file_.string());
    }

    Stmt all(db_, "SELECT key, value FROM prefs");
    if (!all) return fail(sqlite3_errmsg(db_));
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all.s, 0)));
        switch (sqlite3_column_type(all.s, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(all.s, 1);
            if (v < INT_MIN || v > INT_MAX) {
                engine::log::warn("prefs: ignoring out-of-range integer for key {}", key);
                break;
            }
            committed_[std::move(key)] = static_cast<int>(v);
            break;
        }
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1));
            committed_[std::move(key)] = std::string(t, static_cast<size_t>(sqlite3_column_bytes(all.s, 1)));
            break;
        }
        default:
            engine::log::warn("prefs: ignoring value of unexpected type for key {}", key);
        }
    }
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db_));
    return true;
}

void SqlitePrefs::setAsideBrokenFile() {
    const std::string base = file_.string() + ".broken-" + timestampSuffix();
    fs::path target = base;
    for (int n = 1; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file_, target, ec);
    if (ec) {
        engine::log::error("prefs: cannot move {} aside: {}", file_.string(), ec.message());
        return;
    }
    setAside_ = target;
    // Its journal belongs to the broken file: left in place it could be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file_.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    engine::log::warn("prefs: broken store kept as {}", target.string());
}

const SqlitePrefs::Value* SqlitePrefs::lookup(const std::string& key) const {
    if (auto p = pending_.find(key); p != pending_.end()) return p->second ? &*p->second : nullptr;
    if (clearAll_) return nullptr;
    if (auto c = committed_.find(key); c != committed_.end()) return &c->second;
    return nullptr;
}

bool SqlitePrefs::hasKey(const std::string& key) const { return lookup(key) != nullptr; }

int SqlitePrefs::getInt(const std::string& key, int def) const {
    const Value* v = lookup(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

std::string SqlitePrefs::getString(const std::string& key, const std::string& def) const {
    const Value* v = lookup(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

void SqlitePrefs::setInt(const std::string& key, int value) { pending_[key] = Value{value}; }

void SqlitePrefs::setString(const std::string& key, const std::string& value) { pending_[key] = Value{value}; }

void SqlitePrefs::deleteKey(const std::string& key) { pending_[key] = std::nullopt; }

void SqlitePrefs::deleteAll() {
    pending_.clear();
    clearAll_ = true;
}

std::string SqlitePrefs::writePending() {
    if (!exec(db_, "BEGIN IMMEDIATE")) return sqlite3_errmsg(db_);
    auto abort = [&] {
        std::string msg = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        return msg;
    };
    if (clearAll_ && !exec(db_, "DELETE FROM prefs")) return abort();
    Stmt upsert(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Stmt erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !erase) return abort();
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? upsert.s : erase.s;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(s, 2, *i);
            } else {
                const std::string& t = std::get<std::string>(*value);
                sqlite3_bind_text(s, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE) return abort();
    }
    if (!exec(db_, "COMMIT")) return abort();
    return {};
}

bool SqlitePrefs::flush() {
    if (!hasPending()) return db_ != nullptr;
    if (!db_) {
        engine::log::error("prefs: not saved, no store is open");
        return false;
    }
    if (std::string err = writePending(); !err.empty()) {
        engine::log::error("prefs: saving to {} failed: {}", file_.string(), err);
        return false;
    }
    if (clearAll_) committed_.clear();
    for (auto& [key, value] : pending_) {
        if (value) committed_[key] = std::move(*value);
        else committed_.erase(key);
    }
    pending_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace platform
