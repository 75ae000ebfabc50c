#pragma once
// The analytics sender: checks the engine's analytics sink, initialises it and forwards the
// game's named events (GS::FabricCustomeEvents) to it. One instance lives for the whole run.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class AnalyticsInit : public engine::Component {
public:
    // The single instance (set on creation, cleared when it goes).
    static engine::Ref<AnalyticsInit> Inst;

    // The sink's answer to the dependency check: empty while unchecked or once ready.
    const std::string& dependencyStatus() const { return dependencyStatus_; }
    bool dependenciesChecked() const { return checked_; }
    // Events are sent only once the sender is initialised; it never goes back.
    bool isInitialised() const { return initialised_; }

    // Creates the instance on its own surviving node when none exists; returns it.
    static AnalyticsInit& ensure();

    // Sends one event: no parameters for an empty payload, else one "data" parameter holding
    // the payload as compact JSON. Dropped without network or before initialisation.
    void CustomeEvents(const std::string& name, const nlohmann::json& payload = nlohmann::json::object());

    // The dependency check runs here, on the main thread before any component starts, so that
    // events of the first start-up (a roster that does not read) find the sender ready.
    void awake() override;
    void onDestroy() override;

    // The answer of the dependency check: initialises when the sink is ready, else logs the status.
    void OnDependencyStatus(const std::string& status);

    static constexpr const char* kSignUpMethod = "Google";
    static constexpr const char* kUserId = "uber_user_510";
    static constexpr double kMinimumSessionSeconds = 10;
    static constexpr double kSessionTimeoutSeconds = 30 * 60;

private:
    void initialise();
    std::string dependencyStatus_;
    bool checked_ = false;
    bool initialised_ = false;
    int hook_ = 0;
};
