#include "services/AnalyticsInit.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "state/GS.h"

engine::Ref<AnalyticsInit> AnalyticsInit::Inst;

AnalyticsInit& AnalyticsInit::ensure() {
    if (auto* a = Inst.get()) return *a;
    auto& node = engine::app().sceneRoot().createChild("AnalyticsInit");
    return node.addComponent<AnalyticsInit>();
}

// The engine's sink needs no dependency check, so the sender is ready at creation and events
// of the first start-up (a roster that does not read) are not lost.
void AnalyticsInit::awake() {
    Inst = ref<AnalyticsInit>();
    node().dontDestroyOnLoad();
    initialised_ = true;
}

void AnalyticsInit::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void AnalyticsInit::CustomeEvents(const std::string& name, const nlohmann::json& payload) {
    if (initialised_) GS::FabricCustomeEvents(name, payload);
}
