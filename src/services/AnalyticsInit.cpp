#include "services/AnalyticsInit.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "state/GS.h"

engine::Ref<AnalyticsInit> AnalyticsInit::Inst;

AnalyticsInit& AnalyticsInit::ensure() {
    if (auto* a = Inst.get()) return *a;
    auto& node = engine::app().sceneRoot().createChild("AnalyticsInit");
    return node.addComponent<AnalyticsInit>();
}

void AnalyticsInit::awake() {
    Inst = ref<AnalyticsInit>();
    node().dontDestroyOnLoad();
    hook_ = GS::onAnalyticsEvent.connect([self = ref<AnalyticsInit>()](const std::string& name, const nlohmann::json& p) {
        if (auto* a = self.get()) a->CustomeEvents(name, p);
    });
    OnDependencyStatus(engine::app().analytics().checkDependencies());
}

void AnalyticsInit::onDestroy() {
    GS::onAnalyticsEvent.disconnect(hook_);
    if (Inst.get() == this) Inst.reset();
}

void AnalyticsInit::OnDependencyStatus(const std::string& status) {
    checked_ = true;
    dependencyStatus_ = status;
    if (!status.empty()) {
        engine::log::error("analytics: dependencies unavailable ({}); events are dropped", status);
        return;
    }
    initialise();
}

void AnalyticsInit::initialise() {
    if (initialised_) return;
    auto& sink = engine::app().analytics();
    sink.setCollectionEnabled(true);
    sink.setUserProperty("sign_up_method", kSignUpMethod);
    sink.setUserId(kUserId);
    sink.setSessionTimes(kMinimumSessionSeconds, kSessionTimeoutSeconds);
    initialised_ = true;
}

void AnalyticsInit::CustomeEvents(const std::string& name, const nlohmann::json& payload) {
    if (!GS::internetAvail() || !initialised_) return;
    auto& sink = engine::app().analytics();
    if (!payload.is_object() || payload.empty()) {
        sink.logEvent(name);
        return;
    }
    sink.logEvent(name, {{"data", payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}});
}
