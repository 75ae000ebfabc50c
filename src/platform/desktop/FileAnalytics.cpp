#include "platform/desktop/FileAnalytics.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace platform {
namespace {

nlohmann::ordered_json stamped(const char* kind) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {{"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}, {"kind", kind}};
}

std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)), out_(file_, std::ios::app) {}

void FileAnalytics::append(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
    if (!out_ && !warned_) {
        warned_ = true;
        engine::log::warn("analytics: cannot write {}", file_.string());
    }
}

void FileAnalytics::logEvent(const std::string& name, const engine::EventParams& params) {
    auto j = stamped("event");
    j["name"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    j["params"] = std::move(p);
    append(dump(j));
}

void FileAnalytics::setUserProperty(const std::string& name, const std::string& value) {
    auto j = stamped("property");
    j["name"] = name;
    j["value"] = value;
    append(dump(j));
}

void FileAnalytics::setUserId(const std::string& id) {
    auto j = stamped("user");
    j["id"] = id;
    append(dump(j));
}

}  // namespace platform
