#pragma once
// Named triggers that start motions (states are callables registered by the node's builder).
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
public:
    // Registers what a trigger does.
    void addState(const std::string& trigger, std::function<void()> play) { states_[trigger] = std::move(play); }
    // Fires a trigger: runs its state now (unknown triggers are remembered and do nothing).
    void setTrigger(const std::string& trigger);
    const std::string& lastTrigger() const { return last_; }
    int triggerCount(const std::string& trigger) const;

private:
    std::map<std::string, std::function<void()>> states_;
    std::map<std::string, int> counts_;
    std::string last_;
};

}  // namespace engine
