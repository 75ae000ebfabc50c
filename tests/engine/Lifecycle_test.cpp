#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestGame.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"

using namespace engine;

namespace {

// Records its lifecycle hooks into a shared log, tagged with its name.
struct Probe : Component {
    std::vector<std::string>* log;
    std::string tag;
    Probe(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void awake() override { log->push_back(tag + ":awake"); }
    void onEnable() override { log->push_back(tag + ":enable"); }
    void start() override { log->push_back(tag + ":start"); }
    void update() override { log->push_back(tag + ":update"); }
    void onDisable() override { log->push_back(tag + ":disable"); }
    void onDestroy() override { log->push_back(tag + ":destroy"); }
};

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
    TestGame game;
    std::vector<std::string> log;
    Node& n = game.sceneRoot().createChild("n");
    n.addComponent<Probe>(&log, "p");
    EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable"}));
    game.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update"}));
    log.clear();
    n.destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable"}));
    game.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "p:destroy"}));
}

// Each overrides one hook only (the engine skips the hooks a type leaves as the base no-op, so
// these show that the one it keeps is still called, also when inherited).
struct HookLog : Component {
    std::vector<std::string>* log = nullptr;
};
struct AwakeOnly : HookLog {
    void awake() override { log->push_back("awake"); }
};
struct EnableOnly : HookLog {
    void onEnable() override { log->push_back("enable"); }
};
struct StartOnly : HookLog {
    void start() override { log->push_back("start"); }
};
struct DisableOnly : HookLog {
    void onDisable() override { log->push_back("disable"); }
};
struct DestroyOnly : HookLog {
    void onDestroy() override { log->push_back("destroy"); }
};
struct InheritsStart : StartOnly {};
struct InheritsDestroy : DestroyOnly {};

// Adds the component, runs a frame, switches its node off and on, destroys it and collects it.
template <class T>
std::vector<std::string> fullLife() {
    TestGame game;
    std::vector<std::string> log;
    Node& n = game.sceneRoot().createChild("n");
    n.setActive(false);
    n.addComponent<T>().log = &log;  // awake waits for the node to be active, so the log is set first
    n.setActive(true);
    game.frame();
    n.setActive(false);
    n.setActive(true);
    n.destroy();
    game.frame();
    return log;
}

TEST(Lifecycle, AHookATypeOverridesAloneIsStillCalled) {
    using L = std::vector<std::string>;
    EXPECT_EQ(fullLife<AwakeOnly>(), (L{"awake"}));
    EXPECT_EQ(fullLife<EnableOnly>(), (L{"enable", "enable"}));
    EXPECT_EQ(fullLife<StartOnly>(), (L{"start"}));
    EXPECT_EQ(fullLife<DisableOnly>(), (L{"disable", "disable"}));
    EXPECT_EQ(fullLife<DestroyOnly>(), (L{"destroy"}));
    EXPECT_EQ(fullLife<InheritsStart>(), (L{"start"}));
    EXPECT_EQ(fullLife<InheritsDestroy>(), (L{"destroy"}));
}

}  // namespace

namespace {

// Counts its updates; it answers keys only.
struct KeyProbe : Component {
    int* updates;
    explicit KeyProbe(int* u) : updates(u) { updateOnKeysOnly(); }
    void update() override { ++*updates; }
};

// Takes Tab in its update, before the components added after it.
struct TabTaker : Component {
    void update() override { engine::app().input().takeKey(Input::Key::Tab); }
};

}  // namespace

TEST(Lifecycle, AKeysOnlyUpdateRunsOnFramesWithAKeyNoEarlierUpdateTook) {
    TestGame game;
    int updates = 0;
    game.sceneRoot().createChild("taker").addComponent<TabTaker>();
    game.sceneRoot().createChild("keys").addComponent<KeyProbe>(&updates);
    game.frame();
    game.frame();
    EXPECT_EQ(updates, 0);
    game.key(Input::Key::Enter);
    EXPECT_EQ(updates, 1);
    game.keyChar('d');
    EXPECT_EQ(updates, 2);
    game.frame();
    EXPECT_EQ(updates, 2);
    game.key(Input::Key::Tab);  // taken first: nothing is left for it
    EXPECT_EQ(updates, 2);
}

namespace {

// Logs its tag on every update; with `keysOnly`, only on frames with a key.
struct OrderProbe : Component {
    std::vector<std::string>* log;
    std::string tag;
    OrderProbe(std::vector<std::string>* l, std::string t, bool keysOnly) : log(l), tag(std::move(t)) {
        if (keysOnly) updateOnKeysOnly();
    }
    void update() override { log->push_back(tag); }
};

}  // namespace

// Updates run in the order the components joined, on frames with and without a key, while
// components leave (switched off, destroyed) and join again at the end.
TEST(Lifecycle, UpdatesKeepTheirOrderWithKeyOnlyComponentsBetweenTheOthers) {
    TestGame game;
    std::vector<std::string> log;
    auto add = [&](const char* tag, bool keysOnly) -> OrderProbe& {
        return game.sceneRoot().createChild(tag).addComponent<OrderProbe>(&log, tag, keysOnly);
    };
    auto& a = add("a", false);
    add("k1", true);
    auto& b = add("b", false);
    auto& k2 = add("k2", true);
    add("c", false);
    auto frame = [&](bool withKey) {
        log.clear();
        if (withKey) game.key(Input::Key::Space);
        else game.frame();
        return log;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(frame(false), (L{"a", "b", "c"}));
    EXPECT_EQ(frame(true), (L{"a", "k1", "b", "k2", "c"}));
    a.setEnabled(false);
    k2.node().destroy();
    EXPECT_EQ(frame(false), (L{"b", "c"}));
    EXPECT_EQ(frame(true), (L{"k1", "b", "c"}));
    a.setEnabled(true);
    add("k3", true);
    b.setEnabled(false);
    b.setEnabled(true);
    EXPECT_EQ(frame(true), (L{"k1", "c", "a", "k3", "b"}));
    EXPECT_EQ(frame(false), (L{"c", "a", "b"}));
}
