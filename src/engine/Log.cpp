#include "engine/Log.h"

#include <cstdlib>
#include <mutex>

#include <filesystem>

#include <spdlog/sinks/rotating_file_sink.h>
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

bool addRotatingFile(const std::string& file, size_t maxBytes, size_t keep) {
    auto l = logger();
    try {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, maxBytes, keep);
        // The file keeps the date: a user reading it later needs to know when things happened.
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        std::lock_guard lock(mutex());
        l->sinks().push_back(std::move(sink));
        l->flush_on(spdlog::level::info);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        l->warn("cannot write the log file {}: {}", file, e.what());
        return false;
    }
}

}  // namespace engine::log
