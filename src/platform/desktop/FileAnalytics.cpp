#include "platform/desktop/FileAnalytics.h"

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace platform {
namespace {

std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file, uintmax_t rotateBytes)
    : file_(std::move(file)), rotateBytes_(rotateBytes) {
    std::error_code ec;
    size_ = std::filesystem::file_size(file_, ec);
    if (ec) size_ = 0;
    out_.open(file_, std::ios::app);
}

void FileAnalytics::rotate() {
    out_.close();
    std::error_code ec;
    std::filesystem::rename(file_, rotatedPath(), ec);
    if (ec) engine::log::warn("analytics: cannot move {} aside: {}", file_.string(), ec.message());
    out_.clear();
    out_.open(file_, ec ? std::ios::trunc : std::ios::app);
    size_ = 0;
}

std::string FileAnalytics::checkDependencies() {
    if (out_.is_open() && out_) return {};
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.close();
    out_.clear();
    out_.open(file_, std::ios::app);
    if (out_.is_open() && out_) {
        size_ = std::filesystem::file_size(file_, ec);
        if (ec) size_ = 0;
        return {};
    }
    return fmt::format("cannot append to {}", file_.string());
}

void FileAnalytics::setSessionTimes(double minimumSeconds, double timeoutSeconds) {
    append("session", {{"minimumSeconds", minimumSeconds}, {"timeoutSeconds", timeoutSeconds}});
}

void FileAnalytics::append(const std::string& name, nlohmann::ordered_json payload) {
    if (!enabled_) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::ordered_json j = {{"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
                                {"name", name},
                                {"payload", std::move(payload)}};
    const std::string line = dump(j) + '\n';
    if (size_ > 0 && size_ + line.size() > rotateBytes_) rotate();
    out_ << line;
    out_.flush();
    if (!out_) {
        if (!warned_) engine::log::warn("analytics: cannot write {}", file_.string());
        warned_ = true;
        out_.clear();
        return;
    }
    size_ += line.size();
}

void FileAnalytics::logEvent(const std::string& name, const engine::EventParams& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    append(name, std::move(p));
}

void FileAnalytics::setUserProperty(const std::string& name, const std::string& value) {
    append("user_property", {{"name", name}, {"value", value}});
}

void FileAnalytics::setUserId(const std::string& id) { append("user_id", {{"id", id}}); }

}  // namespace platform
