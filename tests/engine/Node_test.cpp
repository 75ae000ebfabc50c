#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

// Runs a callback from its update(), and records that it updated.
struct Hook : Component {
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void update() override {
        if (log) log->push_back(node().name());
        if (onUpdate) onUpdate();
    }
};

struct Counter : Component {
    int updates = 0, enables = 0, disables = 0, destroys = 0, awakes = 0, starts = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void update() override { ++updates; }
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onDestroy() override { ++destroys; }
};

std::vector<std::string> childNames(const Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.children()) out.push_back(c->name());
    return out;
}

TEST(Node, SiblingOrderMoves) {
    TestGame game;
    Node& root = game.sceneRoot();
    Node& a = root.createChild("a");
    root.createChild("b");
    Node& c = root.createChild("c");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"a", "b", "c"}));
    c.setAsFirstSibling();
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c", "a", "b"}));
    a.setAsLastSibling();
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c", "b", "a"}));
    a.setSiblingIndex(1);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(a.siblingIndex(), 1);
    c.setSiblingIndex(99);  // clamped
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Node, FindAndPath) {
    TestGame game;
    Node& panel = game.sceneRoot().createChild("Canvas").createChild("Panel");
    Node& ok = panel.createChild("Ok");
    EXPECT_EQ(game.find("Canvas/Panel/Ok"), &ok);
    EXPECT_EQ(ok.path(), "Canvas/Panel/Ok");
    EXPECT_EQ(game.sceneRoot().findDeep("Ok"), &ok);
    EXPECT_EQ(game.find("Canvas/Ok"), nullptr);
    EXPECT_EQ(game.find(ok.path()), &ok);
    ok.destroy();
    EXPECT_EQ(game.find("Canvas/Panel/Ok"), nullptr);  // a destroyed node is gone for lookups at once
}

TEST(Node, ReparentKeepsWorldPositionWhenAsked) {
    TestGame game;
    Node& a = game.sceneRoot().createChild("a");
    a.setLocalPosition({100, 50, 0});
    a.setLocalScale({2, 2, 1});
    Node& b = game.sceneRoot().createChild("b");
    b.setLocalPosition({-30, 10, 0});
    Node& c = b.createChild("c");
    c.setLocalPosition({5, 5, 0});
    Vec3 before = c.position();
    c.setParent(&a, true);
    EXPECT_EQ(c.parent(), &a);
    EXPECT_NEAR(c.position().x, before.x, 1e-4);
    EXPECT_NEAR(c.position().y, before.y, 1e-4);
    EXPECT_NEAR(c.lossyScale().x, 1.0f, 1e-6);
    Vec3 local = c.localPosition();
    c.setParent(&b, false);
    EXPECT_EQ(c.localPosition(), local);
    EXPECT_NEAR(c.position().x, -30 + local.x, 1e-4);
    // A node never moves under its own subtree.
    b.setParent(&c);
    EXPECT_EQ(b.parent(), &game.sceneRoot());
}

TEST(Node, WorldTransformsAndHitRectangles) {
    TestGame game;
    Node& p = game.sceneRoot().createChild("p");
    p.setLocalPosition({100, 0, 0});
    p.setLocalEulerAngles({0, 0, 90});
    Node& c = p.createChild("c");
    c.setLocalPosition({50, 0, 0});
    c.setSize({20, 10});
    EXPECT_NEAR(c.position().x, 100, 1e-3);
    EXPECT_NEAR(c.position().y, 50, 1e-3);
    // Rotated a quarter turn: the rectangle is 10 wide and 20 tall in the world.
    Rect r = c.worldRect();
    EXPECT_NEAR(r.w, 10, 1e-3);
    EXPECT_NEAR(r.h, 20, 1e-3);
    EXPECT_TRUE(c.containsWorldPoint({100, 59}));
    EXPECT_FALSE(c.containsWorldPoint({109, 50}));
    c.setPosition({0, 0, 0});
    EXPECT_NEAR(c.position().x, 0, 1e-3);
    EXPECT_NEAR(c.position().y, 0, 1e-3);
}

// A rectangle holds the points on its edges and nothing past them, whether the node is only
// moved (the common case) or also scaled, turned or squashed flat.
TEST(Node, HitRectanglesHoldTheirEdgesInEveryTransform) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    n.setSize({40, 20});
    n.setPivot({0.25f, 0.5f});  // the rectangle spans x -10..30, y -10..10 around the pivot
    struct Case {
        const char* what;
        Vec3 position, scale, euler;
        Vec2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"moved, centre", {100, 50, 0}, {1, 1, 1}, {}, {110, 50}, true},
        {"moved, left edge", {100, 50, 0}, {1, 1, 1}, {}, {90, 50}, true},
        {"moved, right edge", {100, 50, 0}, {1, 1, 1}, {}, {130, 60}, true},
        {"moved, just past the right edge", {100, 50, 0}, {1, 1, 1}, {}, {130.01f, 50}, false},
        {"moved, just below", {100, 50, 0}, {1, 1, 1}, {}, {100, 39.99f}, false},
        {"moved by fractions, corner", {0.1f, 0.3f, 0}, {1, 1, 1}, {}, {30.1f, 10.3f}, true},
        {"scaled, inside the larger box", {0, 0, 0}, {2, 1, 1}, {}, {55, 0}, true},
        {"scaled, past it", {0, 0, 0}, {2, 1, 1}, {}, {61, 0}, false},
        {"mirrored", {0, 0, 0}, {-1, 1, 1}, {}, {-25, 0}, true},
        {"mirrored, the unmirrored side", {0, 0, 0}, {-1, 1, 1}, {}, {25, 0}, false},
        {"turned a quarter", {0, 0, 0}, {1, 1, 1}, {0, 0, 90}, {0, 25}, true},
        {"turned a quarter, the old width", {0, 0, 0}, {1, 1, 1}, {0, 0, 90}, {25, 0}, false},
        {"squashed flat", {0, 0, 0}, {0, 1, 1}, {}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        n.setLocalPosition(c.position);
        n.setLocalScale(c.scale);
        n.setLocalEulerAngles(c.euler);
        EXPECT_EQ(n.containsWorldPoint(c.point), c.inside) << c.what;
    }
}

// The product of the local matrices up to the root, recomputed from scratch each time.
Affine walkedWorld(const Node& n) {
    Affine m = n.localMatrix();
    for (const Node* p = n.parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

TEST(Node, AWorldMatrixFollowsEveryChangeAboveIt) {
    TestGame game;
    Node& root = game.sceneRoot();
    Node& a = root.createChild("a");
    Node& b = a.createChild("b");
    Node& c = b.createChild("c");
    Node& other = root.createChild("other");
    c.setLocalPosition({5, 7, 0});
    c.setSize({10, 4});
    // Local points just inside and just outside c's rectangle (x -5..5, y -2..2): a turn or scale
    // above c that its hit test missed would move one of them across an edge.
    const std::vector<std::pair<Vec2, bool>> probes = {
        {{4.5f, 0}, true}, {{0, 1.8f}, true}, {{-4.5f, -1.8f}, true}, {{5.5f, 0}, false}, {{0, 2.2f}, false},
        {{-4.5f, 2.2f}, false},
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}},
        {"grandparent moved", [&] { a.setLocalPosition({100, -20, 0}); }},
        {"grandparent turned", [&] { a.setLocalEulerAngles({0, 0, 30}); }},
        {"parent scaled", [&] { b.setLocalScale({2, 0.5f, 1}); }},
        {"parent flipped half way", [&] { b.setLocalEulerAngles({0, 60, 0}); }},
        {"node itself moved", [&] { c.setLocalPosition({-3, 9, 0}); }},
        {"parent moved under another node", [&] { b.setParent(&other); }},
        {"the new grandparent moved", [&] { other.setLocalPosition({-40, 60, 0}); }},
        {"parent moved back, world kept", [&] { b.setParent(&a, true); }},
        {"grandparent turned again", [&] { a.setLocalEulerAngles({0, 0, -75}); }},
        {"node placed in the world", [&] { c.setPosition({12, 34, 0}); }},
    };
    for (const Step& step : steps) {
        step.change();
        Affine want = walkedWorld(c), got = c.worldMatrix();
        EXPECT_NEAR(got.a, want.a, 1e-4) << step.what;
        EXPECT_NEAR(got.b, want.b, 1e-4) << step.what;
        EXPECT_NEAR(got.c, want.c, 1e-4) << step.what;
        EXPECT_NEAR(got.d, want.d, 1e-4) << step.what;
        EXPECT_NEAR(got.tx, want.tx, 1e-3) << step.what;
        EXPECT_NEAR(got.ty, want.ty, 1e-3) << step.what;
        for (auto [local, inside] : probes)
            EXPECT_EQ(c.containsWorldPoint(want.apply(local)), inside) << step.what << " at " << local.x << "," << local.y;
    }
    EXPECT_NEAR(c.position().x, 12, 1e-3);
    EXPECT_NEAR(c.position().y, 34, 1e-3);
}

// While one component's update destroys a later sibling and creates another, the destroyed
// one never updates, the new one waits for the next frame, and nothing dangles.
TEST(Node, DestroyAndCreateDuringUpdateIsSafe) {
    TestGame game;
    std::vector<std::string> log;
    Node& root = game.sceneRoot();
    auto& first = root.createChild("first").addComponent<Hook>();
    auto& victim = root.createChild("victim").addComponent<Hook>();
    root.createChild("third").addComponent<Hook>().log = &log;
    first.log = &log;
    victim.log = &log;
    game.frame();
    log.clear();
    Ref<Node> victimRef = victim.node().ref();
    first.onUpdate = [&] {
        if (Node* v = victimRef.get()) v->destroy();
        root.createChild("late").addComponent<Hook>().log = &log;
        root.child(0)->setSiblingIndex(2);
        first.onUpdate = nullptr;
    };
    game.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(root.find("victim"), nullptr);
    log.clear();
    game.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "late"}));
    EXPECT_EQ(root.childCount(), 3u);
}

TEST(Node, DestroyIsDeferredButRefsReadNullAtOnce) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    Node& kid = n.createChild("kid");
    auto& c = kid.addComponent<Counter>();
    Ref<Node> kidRef = kid.ref();
    Ref<Counter> cRef = c.ref<Counter>();
    game.frame();
    n.destroy();
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(cRef);
    EXPECT_TRUE(kid.isDestroyed());
    EXPECT_EQ(c.disables, 1);
    EXPECT_EQ(c.destroys, 0);        // onDestroy waits for the end of the frame
    EXPECT_EQ(game.sceneRoot().childCount(), 1u);
    game.frame();
    EXPECT_EQ(game.sceneRoot().childCount(), 0u);
}

// A node watched for the first time after its destroy (or made under a dying node) reads null too.
TEST(Node, RefsTakenAfterTheDestroyReadNull) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    Node& kid = n.createChild("kid");
    n.destroy();
    EXPECT_FALSE(kid.ref());
    EXPECT_TRUE(kid.watch().expired());
    EXPECT_FALSE(n.createChild("late").ref());
    Node& alive = game.sceneRoot().createChild("alive");
    EXPECT_TRUE(alive.ref());
    EXPECT_FALSE(alive.watch().expired());
}

// onDestroy that destroys more, or builds under a dying node, is collected in the same frame.
TEST(Node, DestroysMadeDuringCollectionAreCollectedToo) {
    struct Chain : Component {
        Ref<Node> next;
        int* destroyed;
        explicit Chain(int* d) : destroyed(d) {}
        void onDestroy() override {
            ++*destroyed;
            node().createChild("orphan").addComponent<Chain>(destroyed);  // dies with its parent
            if (Node* n = next.get()) n->destroy();
        }
    };
    TestGame game;
    int destroyed = 0;
    Node& a = game.sceneRoot().createChild("a");
    Node& b = game.sceneRoot().createChild("b");
    Node& c = b.createChild("c");
    game.sceneRoot().createChild("keep");
    a.addComponent<Chain>(&destroyed).next = c.ref();
    c.addComponent<Chain>(&destroyed).next = b.ref();
    game.frame();
    a.destroy();
    game.frame();
    EXPECT_EQ(destroyed, 2);  // a's and c's; the orphans never woke and b has no Chain
    EXPECT_EQ(game.sceneRoot().childCount(), 1u);
    EXPECT_NE(game.find("keep"), nullptr);
    EXPECT_EQ(game.engine().nextDeadline(), std::numeric_limits<double>::infinity());
}

// A hook that runs while one subtree is being destroyed may destroy a second subtree and
// switch off a third: every walk still reaches all of its own nodes.
TEST(Node, WalksStartedFromHooksLeaveTheOuterWalkWhole) {
    struct Domino : Component {
        std::function<void()> onOff;
        int* disables = nullptr;
        void onDisable() override {
            ++*disables;
            if (auto f = std::move(onOff)) f();
        }
    };
    TestGame game;
    int disables = 0;
    auto tree = [&](const std::string& name) -> Node& {
        Node& top = game.sceneRoot().createChild(name);
        for (int i = 0; i < 3; ++i) {
            Node& mid = top.createChild(name + std::to_string(i));
            mid.addComponent<Domino>().disables = &disables;
            mid.createChild("leaf").addComponent<Domino>().disables = &disables;
        }
        return top;
    };
    Node& first = tree("a");
    Node& second = tree("b");
    Node& third = tree("c");
    game.frame();
    first.child(0)->getComponent<Domino>()->onOff = [&] {
        second.destroy();
        third.setActive(false);
    };
    first.destroy();
    EXPECT_EQ(disables, 18);  // six components in each of the three trees
    game.frame();
    EXPECT_EQ(childNames(game.sceneRoot()), (std::vector<std::string>{"c"}));
    third.setActive(true);
    third.setActive(false);
    EXPECT_EQ(disables, 24);
}

// A hook that asks the engine to free what is destroyed, while it is already freeing, leaves the
// work to the running collection: everything still goes, each onDestroy once.
TEST(Node, FreeingAskedForFromOnDestroyFinishesOnce) {
    struct Eager : Component {
        int* destroyed = nullptr;
        Ref<Node> next;
        void onDestroy() override {
            ++*destroyed;
            if (Node* n = next.get()) n->destroy();
            engine::Engine::get().collectDestroyed();
        }
    };
    TestGame game;
    int destroyed = 0;
    Node& a = game.sceneRoot().createChild("a");
    Node& b = game.sceneRoot().createChild("b");
    b.createChild("kid").addComponent<Eager>().destroyed = &destroyed;
    auto& first = a.addComponent<Eager>();
    first.destroyed = &destroyed;
    first.next = b.ref();
    game.sceneRoot().createChild("keep");
    game.frame();
    a.destroy();
    game.frame();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(childNames(game.sceneRoot()), (std::vector<std::string>{"keep"}));
}

TEST(Node, DestroyingAComponentAloneKeepsTheNode) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    auto& c = n.addComponent<Counter>();
    n.addComponent<Hook>();
    game.frame();
    c.destroy();
    EXPECT_EQ(n.getComponent<Counter>(), nullptr);
    game.frame();
    EXPECT_EQ(n.components().size(), 1u);
    EXPECT_NE(n.getComponent<Hook>(), nullptr);
}

TEST(Node, ActiveFlagsDriveEnableDisableAndUpdates) {
    TestGame game;
    Node& parent = game.sceneRoot().createChild("parent");
    parent.setActive(false);
    Node& child = parent.createChild("child");
    auto& c = child.addComponent<Counter>();
    game.frame();
    EXPECT_EQ(c.awakes, 0);  // never active yet
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(c.awakes, 1);
    EXPECT_EQ(c.enables, 1);
    game.frame();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);
    child.setActive(false);
    parent.setActive(false);
    parent.setActive(true);  // the child stays inactive by its own flag
    EXPECT_EQ(c.disables, 1);
    EXPECT_EQ(c.enables, 1);
    game.frame();
    EXPECT_EQ(c.updates, 1);
    child.setActive(true);
    c.setEnabled(false);
    game.frame();
    EXPECT_EQ(c.updates, 1);
    c.setEnabled(true);
    game.frame();
    EXPECT_EQ(c.updates, 2);
    EXPECT_EQ(c.enables, 3);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.awakes, 1);
}

// A component added disabled wakes at once but is enabled, started and updated only once it is
// switched on; destroying it while still off gives it no onDisable.
TEST(Node, AComponentAddedDisabledWaitsToBeSwitchedOn) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("n");
    auto& c = n.addDisabledComponent<Counter>();
    EXPECT_FALSE(c.enabled());
    EXPECT_EQ(c.awakes, 1);
    game.frame();
    EXPECT_EQ(c.enables + c.disables + c.starts + c.updates, 0);
    c.setEnabled(true);
    EXPECT_EQ(c.enables, 1);
    game.frame();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);

    auto& off = n.addDisabledComponent<Counter>();
    n.destroy();
    EXPECT_EQ(off.disables, 0);
    EXPECT_EQ(c.disables, 1);
}

TEST(Node, ANodeFreedByItsOwnerLeavesNothingBehind) {
    TestGame game;
    int updates = 0;
    {
        Node loose("loose");
        auto& h = loose.addComponent<Hook>();
        h.onUpdate = [&] { ++updates; };
        game.frame();
        game.frame();
    }
    game.advance(0.1);  // the engine must not reach the freed component
    EXPECT_EQ(updates, 2);
}

// Components still waiting for their start() when they go (freed by their owner, destroyed with
// their node, destroyed alone) are never started, and those queued with them start as usual.
TEST(Node, ComponentsGoneBeforeTheirStartAreNeverStarted) {
    struct Starts : Component {
        std::vector<std::string>* log;
        explicit Starts(std::vector<std::string>* l) : log(l) {}
        void start() override { log->push_back(node().name()); }
    };
    TestGame game;
    std::vector<std::string> log;
    Node& root = game.sceneRoot();
    root.createChild("first").addComponent<Starts>(&log);
    {
        Node loose("loose");
        loose.addComponent<Starts>(&log);
    }
    root.createChild("dying").addComponent<Starts>(&log);
    root.find("dying")->destroy();
    root.createChild("alone").addComponent<Starts>(&log).destroy();
    Node& last = root.createChild("last");
    last.addComponent<Starts>(&log);
    game.frame();
    game.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

TEST(Node, ComponentLookupsUpAndDownTheTree) {
    TestGame game;
    Node& top = game.sceneRoot().createChild("top");
    auto& counter = top.addComponent<Counter>();
    Node& mid = top.createChild("mid");
    Node& leaf = mid.createChild("leaf");
    auto& h1 = mid.addComponent<Hook>();
    auto& h2 = leaf.addComponent<Hook>();
    EXPECT_EQ(leaf.getComponentInParent<Counter>(), &counter);
    EXPECT_EQ(top.getComponentInChildren<Hook>(), &h1);
    EXPECT_EQ(top.getComponentsInChildren<Hook>(), (std::vector<Hook*>{&h1, &h2}));
    leaf.setActive(false);
    EXPECT_EQ(top.getComponentsInChildren<Hook>().size(), 1u);
    EXPECT_EQ(top.getComponentsInChildren<Hook>(true).size(), 2u);
}

}  // namespace
