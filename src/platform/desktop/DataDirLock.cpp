#include "platform/desktop/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace platform {
namespace fs = std::filesystem;

std::optional<DataDirLock> DataDirLock::acquire(const fs::path& dataDir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path path = dataDir / kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        // A folder that could not be made says why (no permission, say), not that the lock file is missing.
        error = ec && !fs::exists(dataDir) ? fmt::format("cannot create the data folder {}: {}", dataDir.string(), ec.message())
                                           : fmt::format("cannot use the data folder {}: {}", dataDir.string(), std::strerror(err));
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // The holder wrote its process id when it took the lock; shown to help the player find it.
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        std::string holder;
        if (n > 0) {
            std::string text(buf, static_cast<size_t>(n));
            if (text.find_first_not_of("0123456789\n") == std::string::npos && text.front() != '\n')
                holder = fmt::format(" (process {})", text.substr(0, text.find('\n')));
        }
        if (err == EWOULDBLOCK) {
            error = fmt::format("the game is already running with the data folder {}{}", dataDir.string(), holder);
        } else {
            error = fmt::format("cannot lock the data folder {}: {}", dataDir.string(), std::strerror(err));
        }
        return std::nullopt;
    }
    const std::string pid = fmt::format("{}\n", ::getpid());
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return DataDirLock(fd, path);
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

DataDirLock::DataDirLock(DataDirLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {}

}  // namespace platform
