#include "platform/sqlite/BrokenFile.h"

#include <chrono>
#include <ctime>
#include <string>

#include <sqlite3.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string timestampSuffix() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

bool saysBroken(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

fs::path setAsideBroken(const fs::path& file, std::error_code& ec) {
    const std::string base = file.string() + ".broken-" + timestampSuffix();
    fs::path target = base;
    for (int n = 1; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file.string() + suffix;
        std::error_code sideEc;
        if (fs::exists(side, sideEc)) fs::rename(side, target.string() + suffix, sideEc);
    }
    return target;
}

}  // namespace platform
