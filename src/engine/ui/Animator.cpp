#include "engine/ui/Animator.h"

namespace engine {

void Animator::setTrigger(const std::string& trigger) {
    ++counts_[trigger];
    last_ = trigger;
    auto it = states_.find(trigger);
    if (it == states_.end() || !it->second) return;
    auto play = it->second;  // a state may replace itself
    play();
}

int Animator::triggerCount(const std::string& trigger) const {
    auto it = counts_.find(trigger);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace engine
