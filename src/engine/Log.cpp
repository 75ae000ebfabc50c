#include "engine/Log.h"

#include <cstdlib>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::log {

namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<spdlog::logger>& slot() {
    static std::shared_ptr<spdlog::logger> l;
    return l;
}
}  // namespace

std::shared_ptr<spdlog::logger> logger() {
    std::lock_guard lock(mutex());
    auto& l = slot();
    if (!l) {
        l = spdlog::get("tonk");
        if (!l) {
            l = spdlog::stderr_color_mt("tonk");
            // TONK_LOG=debug|info|warn|error|off picks the level; info by default.
            const char* lvl = std::getenv("TONK_LOG");
            l->set_level(lvl ? spdlog::level::from_str(lvl) : spdlog::level::info);
        }
    }
    return l;
}

void setLogger(std::shared_ptr<spdlog::logger> l) {
    std::lock_guard lock(mutex());
    slot() = std::move(l);
}

}  // namespace engine::log
