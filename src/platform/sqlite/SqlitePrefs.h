#pragma once
// Preferences kept in an SQLite file. Every value is read into memory when the store opens;
// sets and deletes wait in memory until flush() commits them in one transaction, so a kill at
// any moment leaves either the previous or the new state on disk.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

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

    // Opens (or creates) the store at `file`. A file that is not a readable store of ours is
    // renamed aside with a timestamp suffix and replaced by a fresh store. When not even a fresh
    // store can be made the values live in memory only and flush() reports failure.
    explicit SqlitePrefs(std::filesystem::path file);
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
    const std::filesystem::path& path() const { return file_; }
    // Whether changes are waiting for flush().
    bool hasPending() const { return clearAll_ || !pending_.empty(); }

private:
    using Value = std::variant<int, std::string>;

    // Opens the file and loads it; false (connection closed) when it is not a usable store.
    bool openExisting(std::string& why);
    void setAsideBrokenFile();
    // Commits pending changes in one transaction; the error text, empty on success.
    std::string writePending();
    const Value* lookup(const std::string& key) const;

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> committed_;
    std::map<std::string, std::optional<Value>> pending_;
    bool clearAll_ = false;
};

}  // namespace platform
