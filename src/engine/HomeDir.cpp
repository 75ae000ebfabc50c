#include "engine/HomeDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::filesystem::path xdgBaseDir(const char* var, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(var); v && *v == '/') return v;
    const std::filesystem::path home = homeDir();
    return home.empty() ? home : home / fallbackUnderHome;
}

}  // namespace engine
