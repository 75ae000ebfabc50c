// A restarted engine is a new engine that still knows its scenes and sprites: the old game's
// components hear onDestroy while the old services exist, and nothing else of the old game is
// left (nodes, delayed calls, sequences, tweens, the clocks, the pause, the speed, the input).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/fakes/MemoryPrefs.h"

using namespace engine;

namespace {

// Notes its end and the prefs it would save into then.
struct Saver : Component {
    std::vector<std::string>* log;
    std::string tag;
    Saver(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void onDestroy() override {
        log->push_back(tag);
        lastSavedInto = &app().prefs();
    }
    static inline const Prefs* lastSavedInto = nullptr;
};

Task waitLong() { co_await WaitSeconds{100, false}; }

TEST(EngineRestart, LeavesANewEngineThatKeepsItsScenesAndSprites) {
    std::vector<std::string> destroyed;  // outlives the engine, whose end destroys the last game
    int built = 0, fired = 0;
    Engine e;
    const Prefs* oldPrefs = &e.prefs();
    e.scenes().registerScene("Table", [&](Node& root) {
        ++built;
        root.createChild("table").addComponent<Saver>(&destroyed, "table");
    });
    e.sprites().add("card", {10, 20});
    e.scenes().loadScene("Table");
    Node& keeper = e.persistentRoot().createChild("keeper");
    Saver& saver = keeper.addComponent<Saver>(&destroyed, "keeper");
    saver.invoke(5, [&] { ++fired; });
    saver.startCoroutine(waitLong());
    e.tweens().add(Tween::Kind::Scale, keeper, 10);
    e.setSpeed(3);
    e.setRate(0.5);
    e.setTimeScale(2);
    e.setReducedMotion(true);
    e.input().setEnabled(false);
    e.setNobodyWatching(true);
    for (int i = 0; i < 5; ++i) e.step(1.0 / 60);
    e.setPaused(true);
    ASSERT_EQ(built, 1);
    ASSERT_GT(e.time().realTime, 0);

    auto secondPrefs = std::make_unique<MemoryPrefs>();
    MemoryPrefs& newPrefs = *secondPrefs;
    Services second;
    second.prefs = std::move(secondPrefs);
    e.restart(std::move(second));

    EXPECT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(Saver::lastSavedInto, oldPrefs) << "onDestroy runs while the old services exist";
    EXPECT_EQ(&e.prefs(), &newPrefs);
    EXPECT_EQ(e.sceneRoot().childCount(), 0u);
    EXPECT_EQ(e.persistentRoot().childCount(), 0u);
    EXPECT_EQ(e.scheduler().timerCount(), 0u);
    EXPECT_EQ(e.scheduler().sequenceCount(), 0u);
    EXPECT_EQ(e.tweens().count(), 0u);
    EXPECT_EQ(e.nextDeadline(), std::numeric_limits<double>::infinity());
    const Time fresh;
    EXPECT_EQ(e.time().realTime, fresh.realTime);
    EXPECT_EQ(e.time().gameTime, fresh.gameTime);
    EXPECT_EQ(e.time().wallTime, fresh.wallTime);
    EXPECT_EQ(e.time().frameCount, fresh.frameCount);
    EXPECT_EQ(e.time().speed, fresh.speed);
    EXPECT_EQ(e.time().timeScale, fresh.timeScale);
    EXPECT_EQ(e.rate(), 1);
    EXPECT_FALSE(e.paused());
    EXPECT_FALSE(e.reducedMotion());
    EXPECT_FALSE(e.nobodyWatching());
    EXPECT_TRUE(engine::watched());
    EXPECT_TRUE(e.input().enabled());
    EXPECT_EQ(e.scenes().activeScene(), "");
    EXPECT_FALSE(e.scenes().loadPending());
    EXPECT_EQ(e.sprites().size("card"), (Vec2{10, 20}));

    // The kept scene builds again, and nothing of the old game fires on the new clock.
    e.scenes().loadScene("Table");
    for (int i = 0; i < 600; ++i) e.step(1.0 / 60);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(e.scenes().activeScene(), "Table");
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(e.time().frameCount, 600u);
}

}  // namespace
