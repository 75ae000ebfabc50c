#pragma once
// The analytics sender: forwards the game's named events to the engine's analytics sink.
// One instance lives for the whole run.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class AnalyticsInit : public engine::Component {
public:
    // The single instance (set on creation, cleared when it goes).
    static engine::Ref<AnalyticsInit> Inst;

    // Events are sent only once the sender is initialised.
    bool isInitialised() const { return initialised_; }

    // Creates the instance on its own surviving node when none exists; returns it.
    static AnalyticsInit& ensure();

    // Sends one event: no parameters for an empty payload, else one "data" parameter holding
    // the payload as compact JSON. Dropped without network or before initialisation.
    void CustomeEvents(const std::string& name, const nlohmann::json& payload = nlohmann::json::object());

    void awake() override;
    void onDestroy() override;

private:
    bool initialised_ = false;
};
