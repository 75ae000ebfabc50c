#include "platform/sqlite/SqliteHandLedger.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fmt/core.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sqlite3.h>

#include "engine/Log.h"
#include "platform/sqlite/BrokenFile.h"

namespace platform {

namespace {

// One prepared statement, finalized on scope exit. Values are always bound, never spliced in.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return st_ != nullptr; }
    Statement& bind(int i, int64_t v) {
        if (st_) sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        if (st_) sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(st_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st_, col))) : "";
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

template <class T>
std::vector<T> fromJsonArray(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::vector<T> out;
    if (!j.is_array()) return out;
    for (const auto& e : j)
        if constexpr (std::is_same_v<T, std::string>) {
            if (e.is_string()) out.push_back(e.get<std::string>());
        } else {
            if (e.is_number_integer()) out.push_back(e.get<T>());
        }
    return out;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS hands("
    " id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL, table_kind TEXT NOT NULL, boot INTEGER NOT NULL,"
    " seats TEXT NOT NULL, seed TEXT NOT NULL, commitment TEXT NOT NULL, faces TEXT NOT NULL, deck TEXT NOT NULL,"
    " finished INTEGER NOT NULL DEFAULT 0, ending TEXT NOT NULL DEFAULT '', winners TEXT NOT NULL DEFAULT '[]',"
    " payout INTEGER NOT NULL DEFAULT 0, balance_after INTEGER NOT NULL DEFAULT 0,"
    " strengths TEXT NOT NULL DEFAULT '[]');"
    "CREATE TABLE IF NOT EXISTS moves("
    " hand INTEGER NOT NULL REFERENCES hands(id), seq INTEGER NOT NULL, seat INTEGER NOT NULL,"
    " kind TEXT NOT NULL, cards TEXT NOT NULL, PRIMARY KEY(hand, seq));";

}  // namespace

SqliteHandLedger::SqliteHandLedger(std::filesystem::path file, bool developmentRun, Damaged onDamage)
    : file_(std::move(file)), development_(developmentRun) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    openWhenFree();
    if (!db_ && broken_ && onDamage == Damaged::SetAside) {
        const std::string why = error_;
        const std::filesystem::path kept = setAsideBroken(file_, ec);
        if (ec) {
            engine::log::warn("{}; cannot move it aside: {}; hands are not recorded", why, ec.message());
            return;
        }
        engine::log::warn("{}; kept as {}, and a new hand history is started", why, kept.string());
        error_.clear();
        broken_ = false;
        openWhenFree();
    }
    if (!db_) engine::log::warn("{}; hands are not recorded", error_);
}

void SqliteHandLedger::openWhenFree() {
    // Another connection's lock can outlast the busy handler's wait, and some conflicts come back
    // at once without it (where waiting could deadlock, or while another connection rebuilds the
    // journal's index after a kill): a reader opening the history just as the game starts, such
    // as `tonk history`, would otherwise leave the whole session unrecorded. The open is tried
    // again while the lock passes, for a bounded while.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    open();
    while (!db_ && busy_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        open();
    }
}

SqliteHandLedger::SqliteHandLedger(ReadOnly, std::filesystem::path file)
    : file_(std::move(file)), development_(true), readOnly_(true) {
    openWhenFree();
}

std::unique_ptr<SqliteHandLedger> SqliteHandLedger::forReading(std::filesystem::path file) {
    return std::unique_ptr<SqliteHandLedger>(new SqliteHandLedger(ReadOnly{}, std::move(file)));
}

void SqliteHandLedger::open() {
    const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        fail("cannot be opened");
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    auto pragma = [this](const char* sql) -> int64_t {
        Statement st(db_, sql);  // finalized at once: no read stays open for the set-up below
        return st.step() == SQLITE_ROW ? st.integer(0) : -1;
    };
    int64_t appId = pragma("PRAGMA application_id");
    const int code = sqlite3_errcode(db_) & 0xff;
    if (readOnly_ && appId < 0 && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN)) {
        // A write-ahead history in a folder this user cannot write (read-only media, another
        // user's backup): SQLite cannot make the journal's index there. No game writes to a folder
        // it cannot write either, so the file is read as it stands, unless its journal holds
        // something: the newest hands of a game that was killed are there, and a read of the file
        // alone would leave them out without a word. That journal is read with the file from a
        // copy of both in a folder of this reader's own.
        sqlite3_close(db_);
        db_ = nullptr;
        std::error_code ec;
        const std::uintmax_t journal = std::filesystem::file_size(file_.string() + "-wal", ec);
        int opened = SQLITE_OK;
        if (!ec && journal > 0) {
            const std::filesystem::path copy = copyForReading();
            if (copy.empty()) return;
            opened = sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        } else {
            std::string uri = "file:";
            for (char c : file_.string()) {
                if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
                else uri += c;
            }
            uri += "?immutable=1";
            opened = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        }
        if (opened != SQLITE_OK) {
            fail("cannot be opened");
            return;
        }
        appId = pragma("PRAGMA application_id");
    }
    const int64_t schema = appId < 0 ? -1 : pragma("PRAGMA user_version");
    if (appId < 0 || schema < 0) {
        fail("cannot be read");
        return;
    }
    if (appId != 0 && appId != kApplicationId) {
        fail("is not a hand history");
        return;
    }
    if (schema > kSchemaVersion) {
        fail(fmt::format("was written by a newer version (layout {})", schema));
        return;
    }
    // Only read: nothing is brought up to date or set up, and layout 1's missing column reads empty.
    hasStrengths_ = schema >= 2 || !readOnly_;
    if (readOnly_) return;
    // Layout 1 had no robots' strengths: the column is added (its rows read as standard robots).
    if (schema == 1 && sqlite3_exec(db_, "ALTER TABLE hands ADD COLUMN strengths TEXT NOT NULL DEFAULT '[]'", nullptr,
                                    nullptr, nullptr) != SQLITE_OK) {
        fail("cannot be brought up to date");
        return;
    }
    const std::string setup = fmt::format("PRAGMA journal_mode=WAL;PRAGMA synchronous=FULL;BEGIN;{}"
                                          "PRAGMA application_id={};PRAGMA user_version={};COMMIT;",
                                          kSchema, kApplicationId, kSchemaVersion);
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail("cannot be set up");
}

std::filesystem::path SqliteHandLedger::copyForReading() {
    std::error_code ec;
    std::string dir = (std::filesystem::temp_directory_path(ec) / "tonk-history-XXXXXX").string();
    if (ec || !::mkdtemp(dir.data())) {
        fail(fmt::format("cannot be read with its journal: no folder for a copy ({})",
                         ec ? ec.message() : std::string(std::strerror(errno))));
        return {};
    }
    copyDir_ = dir;
    const std::filesystem::path copy = copyDir_ / kFileName;
    std::filesystem::copy_file(file_, copy, ec);
    if (!ec) std::filesystem::copy_file(file_.string() + "-wal", copy.string() + "-wal", ec);
    if (ec) {
        fail(fmt::format("cannot be read with its journal: it cannot be copied to {} ({})", copyDir_.string(), ec.message()));
        return {};
    }
    return copy;
}

SqliteHandLedger::~SqliteHandLedger() {
    sqlite3_close(db_);
    std::error_code ignored;
    if (!copyDir_.empty()) std::filesystem::remove_all(copyDir_, ignored);
}

void SqliteHandLedger::fail(const std::string& what) {
    // SQLite's own words only when it reported an error: a refusal of ours has none ("not an error").
    const bool sqliteError = db_ && sqlite3_errcode(db_) != SQLITE_OK;
    error_ = fmt::format("the hand history {} {}{}", file_.string(), what,
                         sqliteError ? fmt::format(": {}", sqlite3_errmsg(db_)) : std::string());
    broken_ = sqliteError && saysBroken(db_);
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_OK;
    busy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    sqlite3_close(db_);
    db_ = nullptr;
}

engine::Seed256 SqliteHandLedger::osSeed() {
    engine::Seed256 seed{};
    size_t got = 0;
    while (got < seed.size()) {
        const ssize_t n = ::getrandom(seed.data() + got, seed.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(fmt::format("getrandom failed: {}", std::strerror(errno)));
        }
        got += static_cast<size_t>(n);
    }
    return seed;
}

std::optional<engine::Seed256> SqliteHandLedger::freshSeed() {
    if (development_) return std::nullopt;
    return osSeed();
}

engine::Digest256 SqliteHandLedger::digest(std::string_view bytes) {
    engine::Digest256 out{};
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 || len != out.size())
        throw std::runtime_error("SHA-256 failed");
    return out;
}

engine::Digest256 SqliteHandLedger::sha256(std::string_view bytes) const { return digest(bytes); }

int64_t SqliteHandLedger::begin(const engine::HandRecord& h) {
    if (!db_) return 0;
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    Statement st(db_,
                 "INSERT INTO hands(started_ms, table_kind, boot, seats, seed, commitment, faces, deck, strengths)"
                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    st.bind(1, h.startedMs).bind(2, h.table).bind(3, h.boot).bind(4, nlohmann::json(h.seats).dump());
    st.bind(5, h.seedHex).bind(6, h.commitment).bind(7, joined(h.faces)).bind(8, joined(h.deck));
    st.bind(9, nlohmann::json(h.strengths).dump());
    if (st.step() != SQLITE_DONE) {
        engine::log::warn("hand history: cannot start a hand: {}", sqlite3_errmsg(db_));
        return 0;
    }
    const int64_t id = sqlite3_last_insert_rowid(db_);
    nextSeq_[id] = 0;
    return id;
}

void SqliteHandLedger::append(int64_t hand, const engine::HandMove& m) {
    if (!db_ || hand <= 0) return;
    auto seq = nextSeq_.find(hand);
    if (seq == nextSeq_.end()) {
        Statement count(db_, "SELECT COUNT(*) FROM moves WHERE hand = ?1");
        count.bind(1, hand);
        seq = nextSeq_.emplace(hand, count.step() == SQLITE_ROW ? count.integer(0) : 0).first;
    }
    // A move is a small commit on the main thread: it is not synced on its own (WAL with
    // synchronous=NORMAL still survives any kill of the process; a power cut may lose the last
    // moves, never the file). The start and the end of a hand are synced.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    Statement st(db_, "INSERT INTO moves(hand, seq, seat, kind, cards) VALUES(?1, ?2, ?3, ?4, ?5)");
    st.bind(1, hand).bind(2, seq->second).bind(3, m.seat).bind(4, m.kind).bind(5, m.cards);
    if (st.step() != SQLITE_DONE) {
        engine::log::warn("hand history: cannot record a move: {}", sqlite3_errmsg(db_));
        return;
    }
    ++seq->second;
}

void SqliteHandLedger::finish(int64_t hand, const engine::HandRecord& e) {
    if (!db_ || hand <= 0) return;
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    Statement st(db_,
                 "UPDATE hands SET finished = 1, ending = ?2, winners = ?3, payout = ?4, balance_after = ?5"
                 " WHERE id = ?1 AND finished = 0");
    st.bind(1, hand).bind(2, e.ending).bind(3, nlohmann::json(e.winners).dump()).bind(4, e.payout).bind(5, e.balanceAfter);
    if (st.step() != SQLITE_DONE) engine::log::warn("hand history: cannot finish a hand: {}", sqlite3_errmsg(db_));
    nextSeq_.erase(hand);
}

std::vector<engine::HandRecord> SqliteHandLedger::select(const std::string& where, int64_t arg) const {
    std::vector<engine::HandRecord> out;
    if (!db_) return out;
    const std::string sql = std::string("SELECT id, started_ms, table_kind, boot, seats, seed, commitment, faces, deck,"
                                        " finished, ending, winners, payout, balance_after, ") +
                            (hasStrengths_ ? "strengths" : "'[]'") + " FROM hands " + where;
    Statement st(db_, sql.c_str());
    st.bind(1, arg);
    while (st.step() == SQLITE_ROW) {
        engine::HandRecord h;
        h.id = st.integer(0);
        h.startedMs = st.integer(1);
        h.table = st.text(2);
        h.boot = st.integer(3);
        h.seats = fromJsonArray<std::string>(st.text(4));
        h.seedHex = st.text(5);
        h.commitment = st.text(6);
        h.faces = split(st.text(7));
        h.deck = split(st.text(8));
        h.finished = st.integer(9) != 0;
        h.ending = st.text(10);
        h.winners = fromJsonArray<int>(st.text(11));
        h.payout = st.integer(12);
        h.balanceAfter = st.integer(13);
        h.strengths = fromJsonArray<std::string>(st.text(14));
        out.push_back(std::move(h));
    }
    for (auto& h : out) {
        Statement m(db_, "SELECT seat, kind, cards FROM moves WHERE hand = ?1 ORDER BY seq");
        m.bind(1, h.id);
        while (m.step() == SQLITE_ROW) h.moves.push_back({static_cast<int>(m.integer(0)), m.text(1), m.text(2)});
    }
    return out;
}

std::vector<engine::HandRecord> SqliteHandLedger::last(size_t count) const {
    // The newest `count` rows, then back into playing order.
    auto rows = select("WHERE id IN (SELECT id FROM hands ORDER BY id DESC LIMIT ?1) ORDER BY id",
                       static_cast<int64_t>(count));
    return rows;
}

std::optional<engine::HandRecord> SqliteHandLedger::find(int64_t hand) const {
    auto rows = select("WHERE id = ?1", hand);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

}  // namespace platform
