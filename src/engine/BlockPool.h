#pragma once
// Memory for the objects a scene makes and drops by the hundred each time it is built (nodes and
// components): blocks of a few fixed sizes carved from large slabs and handed back to free lists,
// so building and tearing down a table does not go through the general allocator for each one.
// Freed blocks are kept for reuse by the thread that freed them; slabs live as long as the process.
#include <array>
#include <cstddef>
#include <new>

namespace engine::blockpool {

namespace detail {
inline constexpr std::size_t kGrain = 16;      // block sizes are multiples of this
inline constexpr std::size_t kLargest = 1024;  // bigger requests go to the general allocator

// Under AddressSanitizer every object keeps its own allocation, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kLargest / kGrain> free{};
    char* slab = nullptr;  // the unused end of the newest slab
    std::size_t slabLeft = 0;
};

// The calling thread's pools (constant-initialised, so reaching them needs no guard).
inline thread_local constinit Pools pools{};

constexpr std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

// A block of class `c` cut from the newest slab (a new slab when it has no room left).
void* carve(std::size_t c);
}  // namespace detail

// Small requests take a block from the free list of their size class; the rest of the work (a
// new block from a slab, a request too big to pool) is out of line.
inline void* allocate(std::size_t bytes) {
    using namespace detail;
    if (!kPooled || bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = classOf(bytes);
    if (FreeBlock* b = pools.free[c]) {
        pools.free[c] = b->next;
        return b;
    }
    return carve(c);
}

inline void release(void* p, std::size_t bytes) noexcept {
    using namespace detail;
    if (!p) return;
    if (!kPooled || bytes == 0 || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    const std::size_t c = classOf(bytes);
    b->next = pools.free[c];
    pools.free[c] = b;
}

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
