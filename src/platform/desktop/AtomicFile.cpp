#include "platform/desktop/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// The writer's process id in a temporary's name, or 0 when the name is not one.
pid_t temporaryWriter(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return 0;  // a target name of one character at least
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    const auto digits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc{} || end != rest.data() + dash || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

std::string errnoText(const char* what, const fs::path& p) {
    return fmt::format("{} {}: {}", what, p.string(), std::strerror(errno));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

bool writeFileAtomically(const fs::path& target, std::span<const uint8_t> bytes, std::string& error, bool flushToDisk) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::path tmp = dir / fmt::format(".{}.tmp-{}-{}", target.filename().string(), ::getpid(), counter++);
    {
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            error = errnoText("cannot create", tmp);
            return false;
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = errnoText("cannot write", tmp);
                ::unlink(tmp.c_str());
                return false;
            }
            done += static_cast<size_t>(n);
        }
        if ((flushToDisk && ::fsync(fd.get()) != 0) || !fd.close()) {
            error = errnoText("cannot flush", tmp);
            ::unlink(tmp.c_str());
            return false;
        }
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = errnoText("cannot replace", target);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!flushToDisk) return true;
    // The rename itself reaches the disk with the folder.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return true;
}

size_t removeStaleTemporaries(const fs::path& dir, std::chrono::seconds olderThan) {
    size_t removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = temporaryWriter(it->path().filename().string());
        std::error_code fileEc;
        if (writer == 0 || !it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        const auto changed = fs::last_write_time(it->path(), fileEc);
        if (fileEc) continue;
        const bool old = now - changed > olderThan;
        const bool orphaned = writer != ::getpid() && processGone(writer);
        if ((old || orphaned) && fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

std::optional<std::vector<uint8_t>> readWholeFile(const fs::path& file, size_t maxBytes, std::string& error) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = errnoText("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("{} is not a regular file", file.string());
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = fmt::format("{} holds {} bytes, more than {}", file.string(), st.st_size, maxBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> out(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText("cannot read", file);
            return std::nullopt;
        }
        if (n == 0) break;  // shrank while reading
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return out;
}

}  // namespace platform
