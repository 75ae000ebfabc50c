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
    std::string dependencyStatus;  // what checkDependencies answers (empty: ready)
    int dependencyChecks = 0;
    bool collectionEnabled = true;
    double sessionMinimum = 0, sessionTimeout = 0;
    void logEvent(const std::string& name, const EventParams& params = {}) override {
        if (collectionEnabled) events.push_back({name, params});
    }
    std::string checkDependencies() override {
        ++dependencyChecks;
        return dependencyStatus;
    }
    void setCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void setSessionTimes(double minimum, double timeout) override {
        sessionMinimum = minimum;
        sessionTimeout = timeout;
    }
    void setUserProperty(const std::string& n, const std::string& v) override { userProperties.emplace_back(n, v); }
    void setUserId(const std::string& id) override { userId = id; }
};

}  // namespace engine
