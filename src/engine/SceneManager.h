#pragma once
// Scenes are functions that build a node tree by name; a load replaces the scene on the next frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;

class SceneManager {
public:
    using Builder = std::function<void(Node& sceneRoot)>;
    void registerScene(const std::string& name, Builder builder);
    bool hasScene(const std::string& name) const;
    // Requests a load; the current scene is torn down and the new one built at the start of
    // the next frame. An unknown name is logged and ignored.
    void loadScene(const std::string& name);
    const std::string& activeScene() const { return active_; }
    bool loadPending() const { return !pending_.empty(); }
    // Called after every load with the new scene's name.
    void addLoadedListener(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }

    // --- engine side ----------------------------------------------------------------
    // No scene active and none pending, as before the first load (the scenes and listeners stay).
    void restart() {
        active_.clear();
        pending_.clear();
    }
    // Performs a pending load; returns true if one happened.
    bool applyPending(Node& sceneRoot);

private:
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string pending_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
