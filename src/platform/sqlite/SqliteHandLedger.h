#pragma once
// The hand history in an SQLite file of its own (history.sqlite3 in the data folder), apart from
// the preferences: one row per hand, one row per move, each write its own transaction, so a kill
// at any moment leaves every finished hand whole and every move made so far on disk. A hand's
// start and end are synced to the disk; moves are not synced one by one (see append()). Seeds come from getrandom(2), digests from OpenSSL's libcrypto.
#include <filesystem>
#include <map>
#include <memory>

#include "engine/HandLedger.h"

struct sqlite3;

namespace platform {

class SqliteHandLedger : public engine::HandLedger {
public:
    static constexpr const char* kFileName = "history.sqlite3";
    static constexpr int kApplicationId = 0x546f4868;  // "ToHh"
    static constexpr int kSchemaVersion = 2;

    // What to do with a file SQLite calls damaged: leave it and record nothing, or move it aside
    // as "<file>.broken-<time>" and start a new history (the game, which holds the data folder's
    // lock).
    enum class Damaged { Report, SetAside };

    // Opens (or creates) the history at `file`. `developmentRun`: the run has a fixed --seed, so no
    // fresh seeds are drawn (hands are still recorded). A file that cannot be opened leaves the
    // ledger recording nothing; error() says why.
    SqliteHandLedger(std::filesystem::path file, bool developmentRun, Damaged onDamage = Damaged::Report);
    // The history only read (the commands that list, check and replay hands): opened read-only,
    // never changed nor brought up to date, and readable from a folder this user cannot write.
    // Nothing can be recorded through it; isOpen() and error() say whether it opened.
    static std::unique_ptr<SqliteHandLedger> forReading(std::filesystem::path file);
    ~SqliteHandLedger() override;
    SqliteHandLedger(const SqliteHandLedger&) = delete;
    SqliteHandLedger& operator=(const SqliteHandLedger&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    std::optional<engine::Seed256> freshSeed() override;
    engine::Digest256 sha256(std::string_view bytes) const override;
    int64_t begin(const engine::HandRecord& start) override;
    void append(int64_t hand, const engine::HandMove& move) override;
    void finish(int64_t hand, const engine::HandRecord& end) override;
    std::vector<engine::HandRecord> last(size_t count) const override;
    std::optional<engine::HandRecord> find(int64_t hand) const override;

    // SHA-256 and the OS random source on their own (the command line's verifier uses these).
    static engine::Digest256 digest(std::string_view bytes);
    static engine::Seed256 osSeed();

private:
    std::vector<engine::HandRecord> select(const std::string& where, int64_t arg) const;
    struct ReadOnly {};
    SqliteHandLedger(ReadOnly, std::filesystem::path file);
    void open();
    void openWhenFree();  // open(), tried again while another connection's lock passes
    void fail(const std::string& what);
    // A copy of the file and its journal in a new folder of this reader's own (removed with the
    // ledger), for a history whose own folder it cannot write; empty, error() set, when it fails.
    std::filesystem::path copyForReading();

    std::filesystem::path file_;
    bool development_;
    sqlite3* db_ = nullptr;
    std::string error_;
    bool broken_ = false;  // the last failure was SQLite finding the file damaged
    bool busy_ = false;    // the last failure was another connection's lock, which passes
    bool readOnly_ = false;
    bool hasStrengths_ = true;  // the file has the robots' strengths column (layout 2, or brought up to it)
    std::filesystem::path copyDir_;  // the folder of copyForReading's copy, or empty
    std::map<int64_t, int64_t> nextSeq_;  // next move number of each hand begun in this run
};

}  // namespace platform
