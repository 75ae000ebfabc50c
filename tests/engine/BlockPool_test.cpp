#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/BlockPool.h"

namespace {

struct Block {
    void* p;
    size_t bytes;
    unsigned char mark;
};

// Each block is filled with its own byte; a block that overlapped another would lose it.
void fill(const Block& b) { std::memset(b.p, b.mark, b.bytes); }
bool intact(const Block& b) {
    auto* c = static_cast<const unsigned char*>(b.p);
    for (size_t i = 0; i < b.bytes; ++i)
        if (c[i] != b.mark) return false;
    return true;
}

TEST(BlockPool, LiveBlocksNeverOverlapThroughFreesAndReuse) {
    // Sizes of every class, a size on a class boundary, and ones past the pooled range.
    const std::vector<size_t> sizes = {1, 15, 16, 17, 100, 248, 256, 600, 1023, 1024, 1025, 5000};
    std::vector<Block> live;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            size_t n = sizes[static_cast<size_t>(i) % sizes.size()];
            Block b{engine::blockpool::allocate(n), n, mark++};
            if (mark == 0) mark = 1;
            ASSERT_NE(b.p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b.p) % alignof(std::max_align_t), 0u) << n;
            fill(b);
            live.push_back(b);
        }
        // Free every other block, so the next round reuses freed blocks among live ones.
        std::vector<Block> kept;
        for (size_t i = 0; i < live.size(); ++i) {
            ASSERT_TRUE(intact(live[i])) << "block of " << live[i].bytes << " bytes was overwritten";
            if (i % 2) engine::blockpool::release(live[i].p, live[i].bytes);
            else kept.push_back(live[i]);
        }
        live = kept;
    }
    for (const Block& b : live) {
        EXPECT_TRUE(intact(b)) << "block of " << b.bytes << " bytes was overwritten";
        engine::blockpool::release(b.p, b.bytes);
    }
}

}  // namespace
