#pragma once
// Memory for the objects a scene makes and drops by the hundred each time it is built (nodes and
// components): blocks of a few fixed sizes carved from large slabs and handed back to free lists,
// so building and tearing down a table does not go through the general allocator for each one.
// Freed blocks are kept for reuse by the thread that freed them; slabs live as long as the process.
#include <cstddef>

namespace engine::blockpool {

void* allocate(std::size_t bytes);
void release(void* p, std::size_t bytes) noexcept;

// A standard allocator over the pools, for what the standard library makes on the side (the
// control block of a shared pointer, say).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(blockpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { blockpool::release(p, n * sizeof(T)); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace engine::blockpool
