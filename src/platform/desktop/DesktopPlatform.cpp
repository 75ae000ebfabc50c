#include "platform/desktop/DesktopPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/desktop/PngFile.h"
#include "engine/HomeDir.h"

extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

fs::path xdgDir(const char* var, const char* fallbackUnderHome) {
    const fs::path base = engine::xdgBaseDir(var, fallbackUnderHome);
    return (base.empty() ? fs::temp_directory_path() / fallbackUnderHome : base) / "tonk";
}

std::string ensureDir(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) engine::log::warn("platform: cannot create folder {}: {}", p.string(), ec.message());
    return p.string();
}

bool anyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const unsigned flags = i->ifa_flags;
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace

DesktopPlatform::DesktopPlatform(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
    if (options_.cacheDir.empty()) options_.cacheDir = defaultCacheDir();
}

DesktopPlatform::~DesktopPlatform() { reapLaunchers(); }

fs::path DesktopPlatform::defaultDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }

fs::path DesktopPlatform::defaultCacheDir() { return xdgDir("XDG_CACHE_HOME", ".cache"); }

fs::path DesktopPlatform::defaultStateDir() { return xdgDir("XDG_STATE_HOME", ".local/state"); }

fs::path DesktopPlatform::installedDataDir(fs::path executable) {
    std::error_code ec;
    if (executable.empty()) executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec || executable.empty()) return {};
    const fs::path dir = executable.parent_path().parent_path() / "share" / "tonk";
    if (!fs::is_regular_file(dir / "robots.json", ec)) return {};
    return dir;
}

bool DesktopPlatform::isOpenableUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"http://", "https://", "market://"}) {
        const size_t n = std::strlen(scheme);
        if (url.size() > n && url.compare(0, n, scheme) == 0) return true;
    }
    return false;
}

bool DesktopPlatform::isNetworkReachable() const {
    if (options_.reachability == "yes") return true;
    if (options_.reachability == "no") return false;
    return anyInterfaceUp();
}

void DesktopPlatform::openUrl(const std::string& url) {
    reapLaunchers();
    if (!isOpenableUrl(url)) {
        engine::log::warn("platform: not opening a link of an unsupported kind");
        return;
    }
    // An argument vector, never a shell: the link reaches the launcher as one literal argument.
    std::string program = options_.launcher;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::log::warn("platform: cannot start {}: {}", program, std::strerror(rc));
        // The tap (rate, a promoted game, the banner) would otherwise do nothing at all.
        showToast("No program to open links is installed on this computer.", 3);
        return;
    }
    launched_.push_back(pid);
    engine::log::debug("platform: opening {}", url);
}

int DesktopPlatform::reapLaunchers() {
    std::erase_if(launched_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
    return static_cast<int>(launched_.size());
}

fs::path DesktopPlatform::sharesLog() const { return fs::path(dataDir()) / "shares.jsonl"; }

void DesktopPlatform::share(const std::string& subject, const std::string& text, const std::string& filePath) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::ordered_json line = {
        {"time", std::chrono::duration_cast<std::chrono::seconds>(now).count()},
        {"subject", subject},
        {"text", text},
        {"file", filePath},
    };
    const fs::path log = sharesLog();
    std::ofstream out(log, std::ios::app);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
        engine::log::warn("platform: cannot write {}", log.string());
        showToast("Sharing is not available", 2);
        return;
    }
    showToast("Shared text saved to " + log.filename().string(), 2);
}

void DesktopPlatform::vibrate() {
    ++vibrations_;
    if (vibrateHandler_) vibrateHandler_();
}

void DesktopPlatform::showToast(const std::string& text, double duration) {
    if (toastSink_) toastSink_(text, duration);
    else engine::log::info("toast ({}s): {}", duration, text);
}

std::vector<fs::path> DesktopPlatform::applicationDirs() {
    std::vector<fs::path> out;
    if (const fs::path data = engine::xdgBaseDir("XDG_DATA_HOME", ".local/share"); !data.empty())
        out.push_back(data / "applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string d = list.substr(start, end - start);
        // The XDG rules ignore relative entries.
        if (!d.empty() && d.front() == '/') out.push_back(fs::path(d) / "applications");
        start = end + 1;
    }
    return out;
}

bool DesktopPlatform::isAppInstalled(const std::string& package) const {
    const auto& apps = options_.installedApps;
    if (std::find(apps.begin(), apps.end(), package) != apps.end()) return true;
    const bool plain = !package.empty() && package.size() <= 255 && package.front() != '.' &&
                       std::all_of(package.begin(), package.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '.' || c == '-' || c == '_';
                       });
    if (!plain) {
        engine::log::debug("platform: not an application id, so not installed");
        return false;
    }
    for (const fs::path& dir : applicationDirs()) {
        std::error_code ec;
        const fs::path entry = dir / (package + ".desktop");
        const bool found = fs::is_regular_file(entry, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            engine::log::warn("exception {}", ec.message());
            return false;
        }
        if (found) return true;
    }
    return false;
}

std::string DesktopPlatform::cacheDir() const { return ensureDir(options_.cacheDir); }

std::string DesktopPlatform::dataDir() const { return ensureDir(options_.dataDir); }

bool DesktopPlatform::writePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    return writePngRgba(path, rgba, width, height);
}

}  // namespace platform
