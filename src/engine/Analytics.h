#pragma once
// Analytics sink: named events with parameters, a user property and a user id.
#include <string>
#include <utility>
#include <vector>

namespace engine {

using EventParams = std::vector<std::pair<std::string, std::string>>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(const std::string& name, const EventParams& params = {}) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void setUserId(const std::string& id) = 0;
};

}  // namespace engine
