#pragma once
// Analytics stand-in that records events.
#include <string>
#include <vector>

#include "engine/Analytics.h"

namespace engine {

class FakeAnalytics : public Analytics {
public:
    struct Event { std::string name; EventParams params; };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::string userId;
    void logEvent(const std::string& name, const EventParams& params = {}) override { events.push_back({name, params}); }
    void setUserProperty(const std::string& n, const std::string& v) override { userProperties.emplace_back(n, v); }
    void setUserId(const std::string& id) override { userId = id; }
};

}  // namespace engine
