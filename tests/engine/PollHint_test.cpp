#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestGame.h"
#include "engine/Engine.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/FakePlayGames.h"

using namespace engine;

// The in-memory services say they have work exactly while something waits for poll(), and the
// engine, which then skips polling them, still delivers every answer on the next frame: also
// one asked for from inside another answer.
TEST(PollHint, TheInMemoryServicesHaveWorkExactlyWhileAnswersWait) {
    TestGame game;
    FakeHttp& http = game.http();
    std::vector<std::string> got;
    EXPECT_FALSE(http.mayHaveWork());
    game.frame();
    EXPECT_FALSE(http.mayHaveWork());

    http.get("http://127.0.0.1/a", [&](const HttpResponse&) {
        got.push_back("a");
        http.get("http://127.0.0.1/b", [&](const HttpResponse&) { got.push_back("b"); });
    });
    EXPECT_TRUE(http.mayHaveWork());
    EXPECT_EQ(game.engine().nextDeadline(), 0);
    game.frame();
    EXPECT_EQ(got, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(http.mayHaveWork()) << "the answer asked again";
    EXPECT_EQ(game.engine().nextDeadline(), 0);
    game.frame();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(http.mayHaveWork());
    EXPECT_FALSE(http.busy());

    PlayGames& cloud = game.playGames();
    EXPECT_FALSE(cloud.mayHaveWork());
    int answers = 0;
    cloud.authenticate([&](bool) {
        ++answers;
        cloud.reportScore("board", 5, [&](PlayGamesStatus) { ++answers; });
    });
    EXPECT_TRUE(cloud.mayHaveWork());
    game.frame();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(cloud.mayHaveWork());
    game.frame();
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(cloud.mayHaveWork());
    EXPECT_FALSE(cloud.busy());
}
