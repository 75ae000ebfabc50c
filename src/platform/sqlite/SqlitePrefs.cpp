/*
 * Keeps preferences in an SQLite table while answering reads from memory. Opening loads the rows
 * into committed_, and setters and deletions gather in pending_ and clearAll_, which lookups
 * consult first. flush() writes those changes in one transaction and folds them into committed_
 * after the commit succeeds. A file that cannot be used now is left in place and the store runs
 * from memory, with a later flush trying to open it again. A damaged file is moved aside, and its
 * readable keys are written to a new one.
 */
#include "platform/sqlite/SqlitePrefs.h"

#include <map>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/Log.h"
#include "platform/sqlite/BrokenFile.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// A prepared statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case here.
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
    // A NULL column gives an empty string, which keeps nullopt for a query that failed or had no
    // row.
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

// Reads every row of the prefs table into `rows`, stopping at the first that fails; the step
// result that ended the scan (SQLITE_DONE when every row was read).
int readRows(sqlite3* db, std::map<std::string, engine::PrefValue>& rows) {
    Stmt all(db, "SELECT key, value FROM prefs");
    // The prepare error goes back as the result; it is never SQLITE_DONE, so the caller cannot
    // take an unreadable table for an empty one.
    if (!all) return sqlite3_errcode(db);
    int rc;
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(all.s, 0);
        if (!k) continue;
        // The length comes from SQLite, not from a terminating zero, so a key with a zero byte
        // inside is read whole.
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(all.s, 0)));
        switch (sqlite3_column_type(all.s, 1)) {
        case SQLITE_INTEGER:
            rows[std::move(key)] = static_cast<int64_t>(sqlite3_column_int64(all.s, 1));
            break;
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1));
            rows[std::move(key)] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(all.s, 1)));
            break;
        }
        default:
            engine::log::warn("prefs: ignoring value of unexpected type for key {}", key);
        }
    }
    return rc;
}

}  // namespace

SqlitePrefs::SqlitePrefs(fs::path file, int busyTimeoutMs) : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs) {
    std::string why;
    std::map<std::string, Value> rows, salvage;
    const Open result = openFile(why, rows, &salvage);
    if (result == Open::Ok) {
        committed_ = std::move(rows);
        return;
    }
    if (result == Open::Unavailable) {
        engine::log::error("prefs: cannot open {} ({}); the file is left as it is and values are kept in memory",
                           file_.string(), why);
        // No handler can be installed during construction, so the flag waits for
        // setUnsavedHandler() to report it.
        unsaved_ = true;
        return;
    }
    engine::log::warn("prefs: {} is damaged ({}); {} readable keys kept, setting the file aside", file_.string(),
                      why, salvage.size());
    setAsideBrokenFile();
    if (setAside_.empty()) {
        // Not moved: the file stays as it is and nothing overwrites it in this run.
        unsaved_ = true;
        // Reads still find the salvaged keys, but they are not queued in pending_, so a flush has
        // nothing of them to write.
        committed_ = std::move(salvage);
        return;
    }
    rows.clear();
    if (openFile(why, rows, nullptr) != Open::Ok) {
        engine::log::error("prefs: cannot create a store at {} ({}); values kept in memory only", file_.string(), why);
        unsaved_ = true;
    }
    // Runs even when the new store could not be created: the keys then wait in pending_ for a
    // later flush that manages to open the file.
    writeSalvage(std::move(salvage));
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

// The handle is taken out of the source, whose destructor then finds null and does not close a
// connection this object now owns.
SqlitePrefs::SqlitePrefs(SqlitePrefs&& o) noexcept
    : file_(std::move(o.file_)),
      setAside_(std::move(o.setAside_)),
      busyTimeoutMs_(o.busyTimeoutMs_),
      db_(std::exchange(o.db_, nullptr)),
      salvaged_(o.salvaged_),
      unsaved_(o.unsaved_),
      unsavedReported_(o.unsavedReported_),
      unsavedHandler_(std::move(o.unsavedHandler_)),
      fallbacksLogged_(std::move(o.fallbacksLogged_)),
      committed_(std::move(o.committed_)),
      pending_(std::move(o.pending_)),
      clearAll_(o.clearAll_) {}

// Expects db_ to be null. On Ok the connection stays open and `rows` holds the table; on any other
// result db_ is null again, `rows` is empty and `why` gives the reason. `salvage`, when given,
// receives what could be read from a damaged file.
SqlitePrefs::Open SqlitePrefs::openFile(std::string& why, std::map<std::string, Value>& rows,
                                        std::map<std::string, Value>* salvage) {
    auto fail = [&](Open kind, const std::string& reason) {
        why = reason;
        // The message from sqlite3_errmsg belongs to the connection; it has already been copied
        // into a std::string, so closing here does not invalidate it.
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        rows.clear();
        return kind;
    };
    // A failed SQLite call: broken only when SQLite says so, otherwise a passing trouble.
    auto failSql = [&] { return fail(saysBroken(db_) ? Open::Broken : Open::Unavailable, sqlite3_errmsg(db_)); };
    // Asked before the open, because SQLITE_OPEN_CREATE may make the file and the answer would
    // then be lost.
    const bool existed = fs::exists(file_);
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when the open fails; it carries the message and
    // still has to be closed, which fail() does.
    if (rc != SQLITE_OK) return fail(Open::Unavailable, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    // Reading the header is the first real access: a file that is not a database fails here.
    auto appId = queryInt(db_, "PRAGMA application_id");
    if (!appId) return failSql();
    auto version = queryInt(db_, "PRAGMA user_version");
    if (!version) return failSql();
    auto tables = queryInt(db_, "SELECT count(*) FROM sqlite_schema");
    if (!tables) return failSql();
    // All three must be zero. A file with id 0 and version 0 but 3 tables is somebody's unmarked
    // database: it is not blank, and is refused below as "application id 0x0".
    const bool blank = *appId == 0 && *version == 0 && *tables == 0;
    if (!blank) {
        // Someone else's database, or one from a newer release: not ours to move or overwrite.
        if (*appId != kApplicationId) return fail(Open::Unavailable, fmt::format("application id {:#x}", *appId));
        // An older layout is refused as well as a newer one, since there is no upgrade step here.
        if (*version != kSchemaVersion) return fail(Open::Unavailable, fmt::format("layout version {}", *version));
        auto check = queryText(db_, "PRAGMA quick_check");
        if (!check) {
            if (saysBroken(db_) && salvage) readRows(db_, *salvage);
            return failSql();
        }
        if (*check != "ok") {
            // Salvaging has to come before fail(), which closes the connection. The scan stops at
            // the first row that fails, so the keys read up to there are kept.
            if (salvage) readRows(db_, *salvage);
            return fail(Open::Broken, "integrity check: " + *check);
        }
    }

    auto mode = queryText(db_, "PRAGMA journal_mode=WAL");
    if (!mode) return failSql();
    // SQLite answers with the journal mode now in force and may keep the old one without an error,
    // so the text has to be compared.
    if (*mode != "wal") return fail(Open::Unavailable, "cannot use a write-ahead journal");
    if (!exec(db_, "PRAGMA synchronous=FULL")) return failSql();
    if (blank) {
        // One transaction, so a kill while creating leaves a blank file, never half a layout.
        const std::string init = fmt::format(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL)"
            " STRICT, WITHOUT ROWID;"
            "PRAGMA application_id={};PRAGMA user_version={};COMMIT;",
            kApplicationId, kSchemaVersion);
        if (!exec(db_, init.c_str())) {
            // Both the verdict and the message are taken before ROLLBACK, which would replace the
            // connection's last error. The rollback is needed because a script that fails midway
            // can leave its transaction open.
            const bool broken = saysBroken(db_);
            std::string msg = sqlite3_errmsg(db_);
            exec(db_, "ROLLBACK");
            return fail(broken ? Open::Broken : Open::Unavailable, msg);
        }
        if (existed) engine::log::debug("prefs: initialised empty file {}", file_.string());
    }

    rc = readRows(db_, rows);
    if (rc != SQLITE_DONE) {
        // Copied before failSql(), which empties `rows`.
        if (salvage && saysBroken(db_)) *salvage = rows;
        return failSql();
    }
    return Open::Ok;
}

// Goes through pending_ and flush() like ordinary changes, so a failed write leaves the keys
// queued for the next flush.
void SqlitePrefs::writeSalvage(std::map<std::string, Value> rows) {
    salvaged_ = rows.size();
    if (rows.empty()) return;
    for (auto& [key, value] : rows) pending_[key] = std::move(value);
    if (db_ && !flush()) engine::log::error("prefs: the keys kept from the damaged file are in memory only");
}

// Called by flush() when there is no connection. No salvage map is passed and nothing is moved
// aside, so a file found damaged here just counts as still unopened.
bool SqlitePrefs::retryOpen() {
    std::string why;
    std::map<std::string, Value> rows;
    if (openFile(why, rows, nullptr) != Open::Ok) {
        engine::log::error("prefs: {} still cannot be opened ({}); not saved", file_.string(), why);
        return false;
    }
    if (!rows.empty()) {
        // The file holds a save this run never loaded: writing this run's state over it would
        // replace the player's progress with a fresh start.
        engine::log::error("prefs: {} opens now but holds progress this run did not load; leaving it as it is",
                           file_.string());
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    engine::log::info("prefs: {} opened on a later try", file_.string());
    unsaved_ = false;
    return true;
}

void SqlitePrefs::setUnsavedHandler(UnsavedHandler handler) {
    unsavedHandler_ = std::move(handler);
    // Delivers trouble that arose before the handler was there, such as a failed open in the
    // constructor.
    if (unsaved_) reportUnsaved();
}

void SqlitePrefs::reportUnsaved() {
    unsaved_ = true;
    if (unsavedReported_ || !unsavedHandler_) return;
    // Set before the call, so a handler that itself triggers a failing flush is not called again.
    // It is not reset by a later successful save: the handler is told once.
    unsavedReported_ = true;
    unsavedHandler_(kUnsavedMessage);
}

void SqlitePrefs::noteFallback(const std::string& key, const char* wanted) const {
    // insert() reports true just for a key not seen before, so a value read over and over is
    // logged once.
    if (fallbacksLogged_.insert(key).second)
        engine::log::warn("prefs: stored value of {} does not read as {}; using the default", key, wanted);
}

void SqlitePrefs::setAsideBrokenFile() {
    std::error_code ec;
    // openFile() has closed the connection by now. If the move fails, setAside_ stays empty, which
    // is how the constructor learns of it.
    const fs::path target = setAsideBroken(file_, ec);
    if (ec) {
        engine::log::error("prefs: cannot move {} aside: {}", file_.string(), ec.message());
        return;
    }
    setAside_ = target;
    engine::log::warn("prefs: broken store kept as {}", target.string());
}

// The newest state wins: a pending entry, then a pending deleteAll(), then the committed value.
// With coins=5 committed, deleteAll() followed by setInt("coins", 7) gives 7, while the other
// committed keys read as absent. The pointer leads into the maps, so it must not be kept across a
// change.
const SqlitePrefs::Value* SqlitePrefs::lookup(const std::string& key) const {
    if (auto p = pending_.find(key); p != pending_.end()) return p->second ? &*p->second : nullptr;
    if (clearAll_) return nullptr;
    if (auto c = committed_.find(key); c != committed_.end()) return &c->second;
    return nullptr;
}

bool SqlitePrefs::hasKey(const std::string& key) const { return lookup(key) != nullptr; }

int SqlitePrefs::getInt(const std::string& key, int def) const {
    const Value* v = lookup(key);
    if (!v) return def;
    if (auto n = engine::prefAsInt(*v)) return *n;
    noteFallback(key, "a whole number");
    return def;
}

std::string SqlitePrefs::getString(const std::string& key, const std::string& def) const {
    const Value* v = lookup(key);
    // No fallback is noted here, unlike getInt(): whatever is stored is turned into text.
    return v ? engine::prefAsText(*v) : def;
}

void SqlitePrefs::setInt(const std::string& key, int value) { pending_[key] = Value{int64_t{value}}; }

void SqlitePrefs::setString(const std::string& key, const std::string& value) { pending_[key] = Value{value}; }

// An empty optional marks the deletion. Merely erasing the pending entry would let the committed
// value show through again.
void SqlitePrefs::deleteKey(const std::string& key) { pending_[key] = std::nullopt; }

void SqlitePrefs::deleteAll() {
    // Earlier changes are dropped because the clearing covers them; ones made afterwards are
    // applied on top of it.
    pending_.clear();
    clearAll_ = true;
}

// Returns an empty string on success, otherwise SQLite's message. pending_ and clearAll_ are left
// untouched, so a failed save can be repeated in full.
std::string SqlitePrefs::writePending() {
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
    // halfway through the changes.
    if (!exec(db_, "BEGIN IMMEDIATE")) return sqlite3_errmsg(db_);
    auto abort = [&] {
        std::string msg = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        return msg;
    };
    // Must run before the upserts, or it would delete the values set after deleteAll().
    if (clearAll_ && !exec(db_, "DELETE FROM prefs")) return abort();
    Stmt upsert(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Stmt erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !erase) return abort();
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? upsert.s : erase.s;
        // A statement that has been stepped must be reset before it can take new bindings; on its
        // first use this does nothing.
        sqlite3_reset(s);
        // SQLITE_STATIC makes SQLite use the bytes in place, which holds because pending_ does not
        // change during this loop.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const int64_t* i = std::get_if<int64_t>(&*value)) {
                sqlite3_bind_int64(s, 2, *i);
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
    // With nothing to write, the result tells whether a database is open, and no reopening is
    // tried.
    if (!hasPending()) return db_ != nullptr;
    if (!db_ && !retryOpen()) {
        reportUnsaved();
        return false;
    }
    if (std::string err = writePending(); !err.empty()) {
        engine::log::error("prefs: saving to {} failed: {}", file_.string(), err);
        reportUnsaved();
        return false;
    }
    unsaved_ = false;
    // Repeats in memory what the transaction did, in the same order. From a=1 and b=2, deleteAll()
    // and then a=3 leaves just a=3.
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
