#include "services/NetworkCheck.h"

#include "engine/Engine.h"

bool NetworkCheck::IsInternetConnection() {
    auto* e = engine::Engine::tryGet();
    return e && e->platform().isNetworkReachable();
}
