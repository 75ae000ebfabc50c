#include "engine/BlockPool.h"

#include <array>
#include <new>

namespace engine::blockpool {

namespace {
constexpr std::size_t kGrain = 16;          // block sizes are multiples of this
constexpr std::size_t kLargest = 1024;      // bigger requests go to the general allocator
constexpr std::size_t kSlabBytes = 64 << 10;

// Under AddressSanitizer every object keeps its own allocation, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kLargest / kGrain> free{};
    char* slab = nullptr;  // the unused end of the newest slab
    std::size_t slabLeft = 0;
};

thread_local Pools pools;

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
}  // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = classOf(bytes), size = (c + 1) * kGrain;
    if (FreeBlock* b = pools.free[c]) {
        pools.free[c] = b->next;
        return b;
    }
    if (pools.slabLeft < size) {
        // The tail of the old slab is left unused: at most one block's worth per slab.
        pools.slab = static_cast<char*>(::operator new(kSlabBytes));
        pools.slabLeft = kSlabBytes;
    }
    void* p = pools.slab;
    pools.slab += size;
    pools.slabLeft -= size;
    return p;
}

void release(void* p, std::size_t bytes) noexcept {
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

}  // namespace engine::blockpool
