#include "engine/SceneManager.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void SceneManager::registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::hasScene(const std::string& name) const { return builders_.count(name) != 0; }

void SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::warn("loadScene: no scene named '{}'", name);
        return;
    }
    pending_ = name;
}

bool SceneManager::applyPending(Node& sceneRoot) {
    if (pending_.empty()) return false;
    std::string name = std::move(pending_);
    pending_.clear();
    // The old content is marked destroyed here; the engine collects it before building.
    for (auto& ch : sceneRoot.children()) ch->destroy();
    for (auto& c : sceneRoot.components()) c->destroy();
    active_ = name;
    auto it = builders_.find(name);
    if (it != builders_.end() && it->second) {
        Builder build = it->second;  // a builder may register scenes
        build(sceneRoot);
    }
    auto listeners = listeners_;
    for (auto& fn : listeners) fn(name);
    return true;
}

}  // namespace engine
