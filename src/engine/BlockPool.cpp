#include "engine/BlockPool.h"

namespace engine::blockpool::detail {

namespace {
constexpr std::size_t kSlabBytes = 64 << 10;
}  // namespace

void* carve(std::size_t c) {
    const std::size_t size = (c + 1) * kGrain;
    Pools& p = pools;
    if (p.slabLeft < size) {
        // The tail of the old slab is left unused: at most one block's worth per slab.
        p.slab = static_cast<char*>(::operator new(kSlabBytes));
        p.slabLeft = kSlabBytes;
    }
    void* block = p.slab;
    p.slab += size;
    p.slabLeft -= size;
    return block;
}

}  // namespace engine::blockpool::detail
