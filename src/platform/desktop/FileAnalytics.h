#pragma once
// Analytics that stay on the machine: every event, user property and user id becomes one JSON
// line appended to a file: {"time": ms since 1970, "name": …, "payload": {…}}. When the file grows
// past a size it is moved aside to "<file>.1" (replacing an older one) and a fresh file begins, so
// the log never takes more than about twice that size. Nothing is written before collection is enabled.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Analytics.h"

namespace platform {

class FileAnalytics : public engine::Analytics {
public:
    static constexpr uintmax_t kRotateBytes = 1u << 20;

    explicit FileAnalytics(std::filesystem::path file, uintmax_t rotateBytes = kRotateBytes);

    // An event: name and its parameters as the payload object.
    void logEvent(const std::string& name, const engine::EventParams& params = {}) override;
    // Name "user_property", payload {"name", "value"}.
    void setUserProperty(const std::string& name, const std::string& value) override;
    // Name "user_id", payload {"id"}.
    void setUserId(const std::string& id) override;
    // Ready when the file can be opened for appending (its folder is created when missing).
    std::string checkDependencies() override;
    // Until enabled, events, properties and ids are not written.
    void setCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    // Name "session", payload {"minimumSeconds", "timeoutSeconds"}.
    void setSessionTimes(double minimumSeconds, double timeoutSeconds) override;

    const std::filesystem::path& path() const { return file_; }
    // Where the previous file goes when the current one is full.
    std::filesystem::path rotatedPath() const { return file_.string() + ".1"; }

private:
    void append(const std::string& name, nlohmann::ordered_json payload);
    void rotate();
    std::filesystem::path file_;
    uintmax_t rotateBytes_;
    uintmax_t size_ = 0;
    std::ofstream out_;
    bool warned_ = false;
    bool enabled_ = false;
};

}  // namespace platform
