#pragma once
// One running game per data folder: an exclusive advisory lock on a file in the folder, held
// for the life of the process (the system drops it when the process ends, however it ends).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataDirLock {
public:
    static constexpr const char* kFileName = "tonk.lock";

    // Takes the lock on `dataDir` (created when missing). Without it, `error` says why: another
    // process holds it, or the folder cannot be used.
    static std::optional<DataDirLock> acquire(const std::filesystem::path& dataDir, std::string& error);

    ~DataDirLock();
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&&) = delete;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    DataDirLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace platform
