#pragma once
// Analytics that stay on the machine: every event, user property and user id becomes one JSON
// line appended to a file.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Analytics.h"

namespace platform {

class FileAnalytics : public engine::Analytics {
public:
    explicit FileAnalytics(std::filesystem::path file);

    void logEvent(const std::string& name, const engine::EventParams& params = {}) override;
    void setUserProperty(const std::string& name, const std::string& value) override;
    void setUserId(const std::string& id) override;

    const std::filesystem::path& path() const { return file_; }

private:
    void append(const std::string& line);
    std::filesystem::path file_;
    std::ofstream out_;
    bool warned_ = false;
};

}  // namespace platform
