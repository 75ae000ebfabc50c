#include "services/NetworkCheck.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Settings.h"
#include "state/SettingKeys.h"

engine::Ref<NetworkCheck> NetworkCheck::Inst;
float NetworkCheck::RespTime = 0;
int32_t NetworkCheck::Speed = 1;

bool NetworkCheck::IsInternetConnection() {
    auto* e = engine::Engine::tryGet();
    return e && e->platform().isNetworkReachable();
}

NetworkCheck& NetworkCheck::ensure() {
    if (auto* n = Inst.get()) return *n;
    auto& node = engine::app().sceneRoot().createChild("NetworkCheck");
    return node.addComponent<NetworkCheck>();
}

void NetworkCheck::awake() {
    Inst = ref<NetworkCheck>();
    node().dontDestroyOnLoad();
    Speed = 1;
    RespTime = 0;
    BaseURL = engine::Settings::current().get(setting::kProbeUrl);
    if (!BaseURL.empty() && BaseURL.back() != '/') BaseURL += '/';  // the probe path hangs under it
}

void NetworkCheck::start() {
    if (BaseURL.empty()) {
        engine::log::info("connectivity probe: {} is not set, so no probes are made", setting::kProbeUrl);
        return;
    }
    startCoroutine(CheckInternetSpeed());
}

void NetworkCheck::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

engine::Task NetworkCheck::CheckInternetSpeed() {
    co_await engine::wait(2);
    for (;;) {
        if (!IsInternetConnection()) {
            co_await engine::wait(1);
            continue;
        }
        isPongReceived = false;
        PingOnServer();
        co_await engine::wait(is_Robot ? 3 : 2);
        if (isPongReceived) {
            Speed = 1;
            MissCounter = 0;
            RespTime = 0;
        } else {
            MissCounter += 1;
            if (MissCounter > 2) Speed = 0;
            RespTime = 100;
        }
        // The answer window of this probe is over: a late answer counts for nothing.
        ++probe_;
    }
}

void NetworkCheck::PingOnServer() {
    if (inFlight_ || BaseURL.empty()) return;
    inFlight_ = true;
    const uint64_t mine = probe_;
    engine::app().http().get(BaseURL + "check", [self = ref<NetworkCheck>(), mine](const engine::HttpResponse& r) {
        auto* n = self.get();
        if (!n) return;
        n->inFlight_ = false;
        if (mine == n->probe_) n->isPongReceived = r.ok();
    });
}
