#pragma once
// Weak handles to engine objects: a Ref knows when its object has been destroyed.
#include <memory>

#include "engine/BlockPool.h"

namespace engine {

// Liveness token owned by every Node and Component; Refs watch it.
using AliveToken = std::shared_ptr<const bool>;
using AliveWatch = std::weak_ptr<const bool>;

// Every node and component makes one, so they come from the block pools too.
inline AliveToken makeAliveToken() { return std::allocate_shared<const bool>(blockpool::Allocator<bool>{}, true); }

// A non-owning handle that reads as null once the object is gone (destroyed or deferred-destroyed
// and collected). Use it for anything held across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj, AliveWatch watch) : obj_(obj), watch_(std::move(watch)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : obj_(other.rawUnchecked()), watch_(other.watch()) {}

    // The object, or nullptr when it no longer exists.
    T* get() const { return (obj_ && !watch_.expired()) ? obj_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { obj_ = nullptr; watch_.reset(); }

    T* rawUnchecked() const { return obj_; }
    const AliveWatch& watch() const { return watch_; }

private:
    T* obj_ = nullptr;
    AliveWatch watch_;
};

}  // namespace engine
