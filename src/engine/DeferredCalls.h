#pragma once
// Calls held until the next poll, so that an answer never runs inside the call that asked.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class DeferredCalls {
public:
    void post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    // Runs what was posted before this call; calls posted meanwhile wait for the next one.
    void runAll() {
        if (queue_.empty()) return;
        auto batch = std::move(queue_);
        queue_.clear();
        for (auto& fn : batch) fn();
    }
    bool empty() const { return queue_.empty(); }

private:
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
