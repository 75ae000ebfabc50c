#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

struct Tracker : Component {
    std::vector<std::string>* log;
    std::string tag;
    Tracker(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void start() override { log->push_back(tag + ":start"); }
    void onDestroy() override { log->push_back(tag + ":destroy"); }
};

class SceneTest : public testing::Test {
protected:
    std::vector<std::string> log;  // outlives the game: components log while it shuts down
    TestGame game;

    void SetUp() override {
        game.engine().scenes().registerScene("A", [this](Node& root) {
            root.addComponent<Tracker>(&log, "A.root");
            root.createChild("a").addComponent<Tracker>(&log, "A.a");
        });
        game.engine().scenes().registerScene("B", [this](Node& root) {
            root.createChild("b").addComponent<Tracker>(&log, "B.b");
        });
    }
};

TEST_F(SceneTest, ALoadReplacesTheSceneOnTheNextFrame) {
    game.loadScene("A");
    EXPECT_EQ(game.engine().scenes().activeScene(), "A");
    ASSERT_NE(game.find("a"), nullptr);
    log.clear();
    game.engine().scenes().loadScene("B");
    EXPECT_NE(game.find("a"), nullptr);  // nothing changes before the next frame
    EXPECT_TRUE(game.engine().scenes().loadPending());
    game.frame();
    EXPECT_EQ(game.find("a"), nullptr);
    EXPECT_NE(game.find("b"), nullptr);
    // The old scene, root components included, is gone before the new one starts.
    EXPECT_EQ(log, (std::vector<std::string>{"A.root:destroy", "A.a:destroy", "B.b:start"}));
    EXPECT_TRUE(game.sceneRoot().components().empty());
}

TEST_F(SceneTest, PersistentNodesSurviveAndKeepTheirSchedules) {
    game.loadScene("A");
    Node& keeper = game.find("a")->createChild("keeper");
    keeper.setLocalPosition({10, 20, 0});
    auto& t = keeper.addComponent<Tracker>(&log, "keeper");
    int ticks = 0;
    t.invokeRepeating(0.1, 0.1, [&] { ++ticks; });
    Vec3 world = keeper.position();
    keeper.dontDestroyOnLoad();
    EXPECT_EQ(keeper.parent(), &game.persistentRoot());
    EXPECT_EQ(keeper.position(), world);
    game.engine().scenes().loadScene("B");
    game.advance(0.55);
    EXPECT_EQ(game.find("keeper"), &keeper);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:destroy"), 0);
}

TEST_F(SceneTest, AnUnknownSceneIsIgnored) {
    game.loadScene("A");
    game.engine().scenes().loadScene("Nowhere");
    EXPECT_FALSE(game.engine().scenes().loadPending());
    game.frame();
    EXPECT_EQ(game.engine().scenes().activeScene(), "A");
    EXPECT_NE(game.find("a"), nullptr);
}

}  // namespace
