#pragma once
// Preferences kept in an SQLite file. Every value is read into memory when the store opens;
// sets and deletes wait in memory until flush() commits them in one transaction, so a kill at
// any moment leaves either the previous or the new state on disk.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <set>
#include <variant>

#include "engine/PrefValue.h"
#include "engine/Prefs.h"

struct sqlite3;

namespace platform {

class SqlitePrefs : public engine::Prefs {
public:
    // File name of the store inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";
    // Marks the file as ours (PRAGMA application_id).
    static constexpr int kApplicationId = 0x546f6e6b;
    // Layout version of the file (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;

    // How long a statement waits for another connection's lock before giving up.
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens (or creates) the store at `file`. Only a file SQLite reports as not a database or as
    // corrupt is renamed aside (timestamp suffix), after every row that still reads has been
    // copied into the fresh store that replaces it. Any other failure (a lock held elsewhere, a
    // full disk, a foreign or newer file) leaves the file untouched: values then live in memory,
    // the next flush() tries to open the file again, and the unsaved handler is told once.
    explicit SqlitePrefs(std::filesystem::path file, int busyTimeoutMs = kBusyTimeoutMs);
    // Opens `dataDir`/prefs.sqlite3, creating the folder when needed.
    static SqlitePrefs inDataDir(const std::filesystem::path& dataDir);
    ~SqlitePrefs() override;
    SqlitePrefs(SqlitePrefs&& other) noexcept;
    SqlitePrefs& operator=(SqlitePrefs&&) = delete;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int def = 0) const override;
    std::string getString(const std::string& key, const std::string& def = "") const override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    bool flush() override;

    // Whether values reach a file (false: memory only).
    bool isOpen() const { return db_ != nullptr; }
    // Where a broken file was moved on opening; empty when none was.
    const std::filesystem::path& setAsidePath() const { return setAside_; }
    // How many keys were copied out of a broken file before it was set aside.
    size_t salvagedKeys() const { return salvaged_; }
    // Called once, the first time the store knows progress is not reaching the file (at once
    // when that is already so); the text is fit to show the player.
    using UnsavedHandler = std::function<void(const std::string& message)>;
    void setUnsavedHandler(UnsavedHandler handler);
    static constexpr const char* kUnsavedMessage = "Your progress cannot be saved right now.";
    // What the player is told when a damaged file was set aside and a new store started.
    static constexpr const char* kReplacedMessage = "Your saved game was damaged; a new one was started (the old file is kept).";
    const std::filesystem::path& path() const { return file_; }
    // Whether changes are waiting for flush().
    bool hasPending() const { return clearAll_ || !pending_.empty(); }

private:
    using Value = engine::PrefValue;
    enum class Open { Ok, Broken, Unavailable };

    // Opens the file and loads its rows into `rows`; on failure the connection is closed, `why`
    // explains, and `salvage` holds the rows a broken file still gave.
    Open openFile(std::string& why, std::map<std::string, Value>& rows, std::map<std::string, Value>* salvage);
    void setAsideBrokenFile();
    // Copies salvaged rows into the fresh store at once, so they survive a quit without a save.
    void writeSalvage(std::map<std::string, Value> rows);
    // Tries the file again after an opening that failed for a passing reason.
    bool retryOpen();
    void reportUnsaved();
    // Logs, once per key, that a stored value could not be read as the type asked for.
    void noteFallback(const std::string& key, const char* wanted) const;
    // Commits pending changes in one transaction; the error text, empty on success.
    std::string writePending();
    const Value* lookup(const std::string& key) const;

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    int busyTimeoutMs_ = kBusyTimeoutMs;
    sqlite3* db_ = nullptr;
    size_t salvaged_ = 0;
    bool unsaved_ = false;          // progress is known not to be reaching the file
    bool unsavedReported_ = false;  // the handler has been told
    UnsavedHandler unsavedHandler_;
    mutable std::set<std::string> fallbacksLogged_;
    std::map<std::string, Value> committed_;
    std::map<std::string, std::optional<Value>> pending_;
    bool clearAll_ = false;
};

}  // namespace platform
