#pragma once
// A named notification that a lower part of the game raises and the screens above it listen to
// ("the wallet changed", "a timer ticked"). The owner raises it; listeners connect and disconnect
// themselves. Raising it calls a snapshot of the listeners, so a listener may disconnect itself.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Hook {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    // Adds a listener; the returned id disconnects it.
    Id connect(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void disconnect(Id id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void operator()(Args... args) const {
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot)
            if (listener) listener(args...);
    }
    bool empty() const { return listeners_.empty(); }

private:
    std::vector<std::pair<Id, Listener>> listeners_;
    Id lastId_ = 0;
};

}  // namespace engine
