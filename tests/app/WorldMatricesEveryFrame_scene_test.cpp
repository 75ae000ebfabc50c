// Nodes keep their world matrices until they or an ancestor move. Over whole played hands of every
// kind of table, after every frame, every node's world matrix reads bit for bit as the one worked
// out afresh from the local transforms up to its root: no write the tweens, layouts or game make is
// ever missed by the kept matrices.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "app/TableSimulator.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "support/TableKinds.h"

namespace {

using engine::Affine;
using engine::Node;

// The world matrix from the local ones, with the same arithmetic the node's own refresh uses (an
// ancestor that only translates adds its offset), so an up-to-date kept matrix matches it exactly.
Affine freshWorld(const Node& n) {
    Affine m = n.localMatrix();
    if (const Node* p = n.parent()) {
        const Affine w = freshWorld(*p);
        if (w.a == 1 && w.b == 0 && w.c == 0 && w.d == 1) {
            m.tx += w.tx;
            m.ty += w.ty;
        } else {
            m = w * m;
        }
    }
    return m;
}

bool sameBits(const Affine& x, const Affine& y) {
    const float xs[] = {x.a, x.b, x.c, x.d, x.tx, x.ty};
    const float ys[] = {y.a, y.b, y.c, y.d, y.tx, y.ty};
    for (int i = 0; i < 6; ++i)
        if (std::bit_cast<uint32_t>(xs[i]) != std::bit_cast<uint32_t>(ys[i])) return false;
    return true;
}

struct Seen {
    uint64_t frames = 0, nodes = 0, moved = 0;
    std::string firstWrong;
};

// Reads every node's matrix after the frame. Reading refreshes the kept matrices, so every write of
// the next frame lands on a node whose matrix is kept: the hardest case for a missed mark.
void check(const Node& n, Seen& seen) {
    if (n.isDestroyed()) return;
    ++seen.nodes;
    const Affine kept = n.worldMatrix();
    const Affine fresh = freshWorld(n);
    if (!sameBits(kept, fresh) && seen.firstWrong.empty())
        seen.firstWrong = n.path() + ": kept (" + std::to_string(kept.tx) + ", " + std::to_string(kept.ty) + "), fresh (" +
                          std::to_string(fresh.tx) + ", " + std::to_string(fresh.ty) + ") at frame " +
                          std::to_string(seen.frames);
    for (const auto& ch : n.children()) check(*ch, seen);
}

// A cheap fingerprint of the scene's world positions, to see that frames did move things.
uint64_t positions(const Node& n) {
    uint64_t h = std::bit_cast<uint32_t>(n.worldMatrix().tx) * 31u + std::bit_cast<uint32_t>(n.worldMatrix().ty);
    for (const auto& ch : n.children()) h = h * 1099511628211u + positions(*ch);
    return h;
}

}  // namespace

TEST(WorldMatricesEveryFrame, KeptMatricesReadAsWorkedOutAfreshAfterEveryFrameOfWholeHands) {
    for (const TableKind& table : kTableKinds) {
        SCOPED_TRACE(tableKindName(table));
        Seen seen;
        uint64_t last = 0;
        SimulationConfig run = tableKindRun(table, 6, 5);
        run.onFrame = [&] {
            engine::Engine& e = engine::app();
            check(e.sceneRoot(), seen);
            check(e.persistentRoot(), seen);
            ++seen.frames;
            const uint64_t now = positions(e.sceneRoot());
            if (now != last) ++seen.moved;
            last = now;
        };
        const SimulationResult result = runTableSimulation(run);
        ASSERT_EQ(result.hands, run.hands);
        EXPECT_EQ(seen.firstWrong, "");
        // The check saw the table itself, frame after frame, with things on the move.
        EXPECT_GE(seen.frames, result.frames);
        EXPECT_GT(seen.nodes, seen.frames * 50);
        EXPECT_GT(seen.moved, seen.frames / 4);
    }
}
