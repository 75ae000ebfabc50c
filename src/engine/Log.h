#pragma once
// Debug log through spdlog. Tests can swap in a logger that records.
#include <cstddef>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

namespace engine::log {

// The engine's logger ("tonk"); never null.
std::shared_ptr<spdlog::logger> logger();
void setLogger(std::shared_ptr<spdlog::logger> l);
// Also writes the log to `file` (its folder is created), rotated at `maxBytes` with `keep` old
// copies beside it. False, with a warning on the log, when the file cannot be opened.
bool addRotatingFile(const std::string& file, size_t maxBytes = 1 << 20, size_t keep = 3);

template <class... A> void debug(spdlog::format_string_t<A...> f, A&&... a) { logger()->debug(f, std::forward<A>(a)...); }
template <class... A> void info(spdlog::format_string_t<A...> f, A&&... a) { logger()->info(f, std::forward<A>(a)...); }
template <class... A> void warn(spdlog::format_string_t<A...> f, A&&... a) { logger()->warn(f, std::forward<A>(a)...); }
template <class... A> void error(spdlog::format_string_t<A...> f, A&&... a) { logger()->error(f, std::forward<A>(a)...); }

}  // namespace engine::log
