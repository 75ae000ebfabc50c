#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestGame.h"
#include "engine/Component.h"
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

}  // namespace
