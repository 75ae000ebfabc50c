#pragma once
// Debug log through spdlog. Tests can swap in a logger that records.
#include <memory>

#include <spdlog/spdlog.h>

namespace engine::log {

// The engine's logger ("tonk"); never null.
std::shared_ptr<spdlog::logger> logger();
void setLogger(std::shared_ptr<spdlog::logger> l);

template <class... A> void debug(spdlog::format_string_t<A...> f, A&&... a) { logger()->debug(f, std::forward<A>(a)...); }
template <class... A> void info(spdlog::format_string_t<A...> f, A&&... a) { logger()->info(f, std::forward<A>(a)...); }
template <class... A> void warn(spdlog::format_string_t<A...> f, A&&... a) { logger()->warn(f, std::forward<A>(a)...); }
template <class... A> void error(spdlog::format_string_t<A...> f, A&&... a) { logger()->error(f, std::forward<A>(a)...); }

}  // namespace engine::log
