#pragma once
// Analytics sink: named events with parameters, a user property and a user id, a dependency
// check, the collection switch and the session times.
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
    // Checks (and where it can, fixes) what the sink needs to work: empty when it is ready,
    // otherwise the status that says what is missing.
    virtual std::string checkDependencies() = 0;
    // Events are recorded only while collection is enabled.
    virtual void setCollectionEnabled(bool enabled) = 0;
    // The shortest session counted and the idle time that ends a session, in seconds.
    virtual void setSessionTimes(double minimumSeconds, double timeoutSeconds) = 0;
};

}  // namespace engine
