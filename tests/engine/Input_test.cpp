#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

// A pointer handler that records what it heard.
struct Pad : Component {
    std::vector<std::string> heard;
    std::vector<std::string>* mirror = nullptr;  // outlives the component
    bool takeDown = true, takeDrag = true;
    std::vector<int> clickCounts;
    Vec2 dragged{};
    bool onPointerDown(PointerEvent&) override { heard.push_back("down"); return takeDown; }
    bool onPointerUp(PointerEvent&) override { heard.push_back("up"); return true; }
    bool onPointerClick(PointerEvent& e) override {
        heard.push_back("click");
        clickCounts.push_back(e.clickCount);
        return true;
    }
    bool onBeginDrag(PointerEvent&) override {
        heard.push_back("begin");
        return takeDrag;
    }
    bool onDrag(PointerEvent& e) override {
        dragged = dragged + e.delta;
        if (mirror) mirror->push_back("drag");
        if (heard.empty() || heard.back() != "drag") heard.push_back("drag");
        return true;
    }
    bool onEndDrag(PointerEvent&) override {
        if (mirror) mirror->push_back("end");
        heard.push_back("end");
        return true;
    }
};

Node& box(Node& parent, const std::string& name, Vec2 pos, Vec2 size = {100, 100}) {
    Node& n = parent.createChild(name);
    n.setLocalPosition(pos);
    n.setSize(size);
    n.addComponent<Image>();
    return n;
}

struct Clicks {
    int count = 0;
};

Button& button(Node& parent, const std::string& name, Vec2 pos, Clicks& clicks) {
    Node& n = box(parent, name, pos);
    auto& b = n.addComponent<Button>();
    b.addListener([&clicks] { ++clicks.count; });
    return b;
}

TEST(Input, TheTopmostTargetTakesTheTap) {
    TestGame game;
    Clicks under, over, deep;
    Node& root = game.sceneRoot();
    button(root, "under", {0, 0}, under);
    Button& o = button(root, "over", {20, 0}, over);  // later sibling: drawn on top
    EXPECT_EQ(game.engine().input().hitTest({10, 0}), &o.node());
    game.tap(*game.find("over"));
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(under.count, 0);
    // A child draws over its parent even when the parent is the later sibling.
    Node& holder = box(root, "holder", {-200, 0});
    button(holder, "deep", {0, 0}, deep);
    holder.addComponent<Button>().addListener([&] { ++under.count; });
    game.tap(holder);
    EXPECT_EQ(deep.count, 1);
    EXPECT_EQ(under.count, 0);
}

TEST(Input, InactiveAndRaycastHiddenNodesLetTheTapThrough) {
    TestGame game;
    Clicks under, over;
    button(game.sceneRoot(), "under", {0, 0}, under);
    Button& top = button(game.sceneRoot(), "over", {0, 0}, over);
    top.node().setActive(false);
    game.tap(*game.find("under"));
    EXPECT_EQ(under.count, 1);
    top.node().setActive(true);
    auto& group = top.node().addComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    game.tap(*game.find("under"));
    EXPECT_EQ(under.count, 2);
    EXPECT_EQ(over.count, 0);
}

// What a point hits among nested and overlapping nodes: the deepest last drawn target wins, a
// node whose children all miss or are hidden is hit itself, and nothing hidden or switched off
// below a parent is reached.
TEST(Input, HitTestsFindTheTopmostVisibleTarget) {
    TestGame game;
    Node& root = game.sceneRoot();
    Node& panel = box(root, "panel", {0, 0}, {300, 300});
    Node& card = box(panel, "card", {50, 0});
    Node& badge = box(card, "badge", {0, 0}, {20, 20});
    Node& label = box(card, "label", {0, 30}, {100, 20});
    label.getComponent<Image>()->raycastTarget = false;  // drawn, yet not a target
    Node& hidden = box(panel, "hidden", {-100, 0});
    hidden.setActive(false);
    Node& ghost = box(panel, "ghost", {-100, 100});
    ghost.addComponent<CanvasGroup>().blocksRaycasts = false;
    box(ghost, "ghostChild", {0, 0}, {20, 20});
    Node& shell = panel.createChild("shell");  // no graphic: never a target itself
    shell.setLocalPosition({0, -100, 0});
    box(shell, "shellChild", {0, 0}, {20, 20});
    Node* const nothing = nullptr;
    struct Case {
        const char* what;
        Vec2 point;
        Node* want;
    };
    const std::vector<Case> cases = {
        {"a leaf on top of its parent", {50, 0}, &badge},
        {"its parent around it", {90, 0}, &card},
        {"a label that is no target", {50, 30}, &card},
        {"below an inactive node", {-100, 0}, &panel},
        {"below a group that lets rays through", {-100, 100}, &panel},
        {"a child of a node with no graphic", {0, -100}, root.find("panel/shell/shellChild")},
        {"beside it, the panel", {15, -100}, &panel},
        {"outside everything", {500, 500}, nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(game.engine().input().hitTest(c.point), c.want) << c.what;
    // Hidden nodes come back into the test when shown again.
    hidden.setActive(true);
    EXPECT_EQ(game.engine().input().hitTest({-100, 0}), &hidden);
}

// A node is a target through any component type of its own that says so, and only while it says so;
// behaviours that say nothing leave the point to what lies below.
TEST(Input, ATargetIsWhatItsComponentsSayItIs) {
    struct Zone : Component {
        bool on = true;
        bool isRaycastTarget() const override { return on; }
    };
    struct Behaviour : Component {};
    TestGame game;
    Node& below = box(game.sceneRoot(), "below", {0, 0});
    Node& zone = game.sceneRoot().createChild("zone");
    auto& z = zone.addComponent<Zone>();
    Node& quiet = game.sceneRoot().createChild("quiet");
    quiet.addComponent<Behaviour>();
    EXPECT_EQ(game.engine().input().hitTest({0, 0}), &zone);
    z.on = false;
    EXPECT_EQ(game.engine().input().hitTest({0, 0}), &below);
    z.on = true;
    z.setEnabled(false);
    EXPECT_EQ(game.engine().input().hitTest({0, 0}), &below);
    quiet.addComponent<Zone>();  // a target joins a node that had none
    EXPECT_EQ(game.engine().input().hitTest({0, 0}), &quiet);
}

// A group takes effect (on alpha, on input and on raycasts) while it is enabled and until it is
// destroyed, also before it is freed; a type made from CanvasGroup is a group as well.
TEST(Input, AGroupCountsWhileEnabledAndNotDestroyed) {
    struct Fader : CanvasGroup {};
    struct Case {
        const char* what;
        bool derived;
        void (*change)(CanvasGroup&);
        bool counts;
    };
    const std::vector<Case> cases = {
        {"as added", false, [](CanvasGroup&) {}, true},
        {"a type made from it", true, [](CanvasGroup&) {}, true},
        {"disabled", false, [](CanvasGroup& g) { g.setEnabled(false); }, false},
        {"destroyed, not yet freed", false, [](CanvasGroup& g) { g.destroy(); }, false},
        {"a derived one destroyed", true, [](CanvasGroup& g) { g.destroy(); }, false},
    };
    for (const Case& c : cases) {
        TestGame game;
        Node& below = box(game.sceneRoot(), "below", {0, 0});
        Node& panel = box(game.sceneRoot(), "panel", {0, 0});
        CanvasGroup& g = c.derived ? panel.addComponent<Fader>() : panel.addComponent<CanvasGroup>();
        g.alpha = 0.5f;
        g.interactable = false;
        g.blocksRaycasts = false;
        c.change(g);
        EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(panel), c.counts ? 0.5f : 1.0f) << c.what;
        EXPECT_EQ(CanvasGroup::allowsInput(panel), !c.counts) << c.what;
        EXPECT_EQ(game.engine().input().hitTest({0, 0}), c.counts ? &below : &panel) << c.what;
    }
}

TEST(Input, NonInteractableTargetsSwallowTheTap) {
    TestGame game;
    Clicks under, over;
    button(game.sceneRoot(), "under", {0, 0}, under);
    Button& top = button(game.sceneRoot(), "over", {0, 0}, over);
    top.interactable = false;
    game.tap(top.node());
    EXPECT_EQ(over.count, 0);
    EXPECT_EQ(under.count, 0);
    top.interactable = true;
    top.node().addComponent<CanvasGroup>().interactable = false;
    game.tap(top.node());
    EXPECT_EQ(over.count, 0);
    EXPECT_EQ(under.count, 0);
}

TEST(Input, TheSwitchOffReachesNobodyButTheBackKeyStillReads) {
    TestGame game;
    Clicks clicks;
    Button& b = button(game.sceneRoot(), "b", {0, 0}, clicks);
    game.engine().input().setEnabled(false);
    game.tap(b.node());
    EXPECT_EQ(clicks.count, 0);
    game.engine().input().pressBack();
    game.frame();
    EXPECT_TRUE(game.engine().input().backPressed());
    game.engine().input().setEnabled(true);
    game.tap(b.node());
    EXPECT_EQ(clicks.count, 1);
}

TEST(Input, BackKeyReadsForOneFrame) {
    struct BackReader : Component {
        int seen = 0;
        void update() override { seen += app().input().backPressed() ? 1 : 0; }
    };
    TestGame game;
    auto& r = game.sceneRoot().createChild("r").addComponent<BackReader>();
    game.frame();
    game.pressBack();
    EXPECT_EQ(r.seen, 1);
    game.advance(0.5);
    EXPECT_EQ(r.seen, 1);
}

TEST(Input, HandlersBubbleUpToTheFirstThatTakesTheEvent) {
    TestGame game;
    Node& parent = box(game.sceneRoot(), "parent", {0, 0}, {300, 300});
    auto& pad = parent.addComponent<Pad>();
    Node& child = box(parent, "child", {0, 0});
    auto& passive = child.addComponent<Pad>();
    passive.takeDown = false;
    game.tap(child);
    EXPECT_EQ(passive.heard, (std::vector<std::string>{"down", "click"}));
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"down", "up"}));
}

TEST(Input, AClickNeedsTheReleaseOverTheSameReceiver) {
    TestGame game;
    Clicks a, b;
    Button& first = button(game.sceneRoot(), "a", {0, 0}, a);
    button(game.sceneRoot(), "b", {300, 0}, b);
    game.engine().input().pointerDown({0, 0});
    game.frame();
    EXPECT_TRUE(first.pressed());
    game.engine().input().pointerUp({300, 0});
    game.frame();
    EXPECT_FALSE(first.pressed());
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(b.count, 0);
}

TEST(Input, DragsBeginPastTheThresholdAndCancelTheClick) {
    TestGame game;
    Node& n = box(game.sceneRoot(), "n", {0, 0}, {400, 400});
    auto& pad = n.addComponent<Pad>();
    game.engine().input().pointerDown({0, 0});
    game.engine().input().pointerMove({3, 0});  // under the threshold: still a tap
    game.engine().input().pointerUp({3, 0});
    game.frame();
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"down", "up", "click"}));
    pad.heard.clear();
    game.drag(n, {100, 50}, 5);
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
    EXPECT_NEAR(pad.dragged.x + 20, 100, 1e-3);  // the first 20 units of movement began the drag
}

TEST(Input, TheDragGoesToTheFirstComponentThatAcceptsIt) {
    TestGame game;
    Node& parent = box(game.sceneRoot(), "parent", {0, 0}, {400, 400});
    auto& taker = parent.addComponent<Pad>();
    Node& child = box(parent, "child", {0, 0});
    auto& refuser = child.addComponent<Pad>();
    refuser.takeDrag = false;
    game.drag(child, {150, 0}, 3);
    EXPECT_EQ(refuser.heard, (std::vector<std::string>{"down", "begin", "up"}));
    EXPECT_EQ(taker.heard, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST(Input, DoubleTapsCountClicks) {
    TestGame game;
    Node& n = box(game.sceneRoot(), "n", {0, 0});
    auto& pad = n.addComponent<Pad>();
    game.doubleTap(n, 0.15);
    EXPECT_EQ(pad.clickCounts, (std::vector<int>{1, 2}));
    game.advance(1.0);
    game.tap(n);
    EXPECT_EQ(pad.clickCounts.back(), 1);
}

TEST(Input, AReceiverDestroyedMidGestureHearsNothingMore) {
    TestGame game;
    Node& n = box(game.sceneRoot(), "n", {0, 0}, {400, 400});
    auto& pad = n.addComponent<Pad>();
    std::vector<std::string> mirror;
    pad.mirror = &mirror;
    game.engine().input().pointerDown({0, 0});
    game.engine().input().pointerMove({50, 0});
    game.engine().input().pointerMove({60, 0});
    game.frame();
    ASSERT_EQ(mirror, (std::vector<std::string>{"drag"}));
    n.destroy();
    game.engine().input().pointerMove({80, 0});
    game.engine().input().pointerUp({80, 0});
    game.frame();
    game.frame();
    EXPECT_EQ(mirror, (std::vector<std::string>{"drag"}));
    EXPECT_EQ(game.sceneRoot().childCount(), 0u);
}

}  // namespace
