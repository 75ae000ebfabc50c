// The cross-promotion client end to end: GS on the real libcurl client against a service on
// 127.0.0.1 that answers well, or endlessly, slowly, in redirect loops, from another host, or with
// pictures that lie about their size or stop halfway. Whatever it does, the game keeps its frames
// and its old data, within the client's timeouts.
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/GameAssembly.h"
#include "engine/Engine.h"
#include "platform/LoopbackServer.h"
#include "platform/TestPictures.h"
#include "platform/curl/CurlHttp.h"
#include "state/GS.h"
#include "support/ScopedSettings.h"
#include "support/TestGame.h"

namespace {

using tonktest::LoopbackServer;
using Reply = LoopbackServer::Reply;

constexpr const char* kToken = "Zq7Tn2LxVb9RcK4mWp8HsJ3dYf6GuA1e";

std::string escaped(const std::string& url) {
    std::string out;
    for (char c : url) out += c == '/' ? std::string("\\/") : std::string(1, c);
    return out;
}

class PromoService : public ::testing::Test {
protected:
    std::mutex mutex;
    std::string gamesMode = "good", bannerPicture = "/pics/banner.png";
    LoopbackServer server{[this](const LoopbackServer::Request& r) { return route(r); }};
    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<TestGame> game;

    Reply games(int count) {
        std::string data;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) data += ',';
            data += R"({"name":"G)" + std::to_string(i) + R"(","icon":")" + escaped(server.url("/pics/icon.png")) +
                    R"(","link":")" + escaped(server.url("/store")) + R"("})";
        }
        return {200, R"(<pre>{"error":false,"data":[)" + data + "]}</pre>"};
    }

    Reply route(const LoopbackServer::Request& r) {
        std::lock_guard lock(mutex);
        if (r.path == "/services/more_game") {
            if (gamesMode == "endless") return Reply::stream(std::string(4096, 'x'), 0);
            if (gamesMode == "trickle") return Reply::stream(" ", 40);
            if (gamesMode == "loop") return Reply::redirect(302, "/services/more_game");
            if (gamesMode == "elsewhere") return Reply::redirect(307, server.otherHostUrl("/landing"));
            return games(2);
        }
        if (r.path == "/landing") return games(3);
        if (r.path == "/services/promotional")
            return {200, R"({"error":false,"data":{"background_image":")" + escaped(server.url(bannerPicture)) +
                             R"(","close_image":")" + server.url("/pics/close.png") +
                             R"(","promotional_id":"9","link":")" + server.url("/offer") + R"(","probabilities":"100"}})"};
        if (r.path == "/pics/banner.png") return {200, tonktest::pngFile(120, 60)};
        if (r.path == "/pics/close.png") return {200, tonktest::pngFile(24, 24)};
        if (r.path == "/pics/icon.png") return {200, tonktest::pngFile(32, 32)};
        if (r.path == "/pics/huge.png") return {200, tonktest::pngClaiming(100000, 100000)};
        if (r.path == "/pics/cut.png") {
            const std::string png = tonktest::pngFile(64, 64);
            return {200, png.substr(0, png.size() / 2)};
        }
        return {404, "not here"};
    }

    GS& start() {
        settings = std::make_unique<ScopedSettings>(
            std::map<std::string, std::string>{{"promo.host", server.url("")}, {"promo.token", kToken}});
        platform::CurlHttp::Options o;
        o.connectTimeoutMs = 500;
        o.totalTimeoutMs = 800;
        o.maxReplyBytes = 64 * 1024;
        o.maxPictureBytes = 256 * 1024;
        game = std::make_unique<TestGame>(7, nullptr, std::make_unique<platform::CurlHttp>(o));
        assembleGame(game->engine(), {.collectTimer = false, .rewardedVideos = false});
        game->frame();
        EXPECT_TRUE(settle());
        return *GS::Inst;
    }
    void TearDown() override {
        game.reset();
        settings.reset();
    }

    // Runs frames until the client has nothing in flight and the sequences have taken the answers,
    // bounded well past the client's timeouts; counts the frames run meanwhile.
    bool settle(int* frames = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int n = 0;
        do {
            game->frame();
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((game->client().busy() || n < 5) && std::chrono::steady_clock::now() < until);
        for (int i = 0; i < 3; ++i) game->frame();
        if (frames) *frames = n;
        return !game->client().busy();
    }
    std::vector<LoopbackServer::Request> requestsFor(const std::string& path) const {
        std::vector<LoopbackServer::Request> out;
        for (auto& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
};

TEST_F(PromoService, GoodRepliesFillTheListAndTheBannerWithDecodedPictures) {
    GS& gs = start();
    ASSERT_EQ(gs._moreGames.size(), 2u);
    EXPECT_EQ(gs._moreGames[0].AppIconUrl, server.url("/pics/icon.png"));
    ASSERT_TRUE(gs.promotionalDetail);
    EXPECT_EQ(gs.promotionalDetail->prob, 100);
    ASSERT_FALSE(gs.promotionalDetail->_promMainTex.empty());
    ASSERT_FALSE(gs.promotionalDetail->_closeTex.empty());
    auto banner = game->engine().sprites().picture(gs.promotionalDetail->_promMainTex.name);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 120);
    EXPECT_EQ(banner->height, 60);

    // The form goes to the service only, url-encoded in its order; the pictures carry nothing.
    const auto posts = requestsFor("/services/more_game");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, std::string("game=vantore_table&det=") + GS::kPlatformCode + "&token=" + kToken + "&method=post");
    for (const auto& r : server.requests()) {
        if (r.path.rfind("/pics/", 0) != 0) continue;
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.body.find(kToken), std::string::npos);
        EXPECT_EQ(r.path.find(kToken), std::string::npos);
    }
}

TEST_F(PromoService, EndlessSlowAndLoopingRepliesKeepTheOldListAndTheFrames) {
    GS& gs = start();
    ASSERT_EQ(gs._moreGames.size(), 2u);
    gs._moreGames[0].Appname = "kept";
    for (const char* mode : {"endless", "trickle", "loop"}) {
        SCOPED_TRACE(mode);
        {
            std::lock_guard lock(mutex);
            gamesMode = mode;
        }
        gs.moreGameURLData();
        int frames = 0;
        EXPECT_TRUE(settle(&frames));  // failed within the client's timeout
        // The endless reply hits the size cap at once, the loop its hop limit; the trickle runs
        // to the total timeout while the frames go on.
        if (std::string(mode) == "trickle") EXPECT_GT(frames, 20);
        ASSERT_EQ(gs._moreGames.size(), 2u);
        EXPECT_EQ(gs._moreGames[0].Appname, "kept");
    }
    EXPECT_EQ(requestsFor("/services/more_game").size(), 1u + 1 + 1 + 4);  // the loop: 1 + 3 hops
}

TEST_F(PromoService, ARedirectToAnotherHostTakesNoTokenAlong) {
    GS& gs = start();
    {
        std::lock_guard lock(mutex);
        gamesMode = "elsewhere";
    }
    gs.moreGameURLData();
    ASSERT_TRUE(settle());
    const auto landed = requestsFor("/landing");
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0].method, "GET");
    EXPECT_EQ(landed[0].body, "");
    EXPECT_EQ(gs._moreGames.size(), 3u);
}

TEST_F(PromoService, ABannerClaimingAHugeSizeOrCutShortStaysWithoutItsPicture) {
    for (const char* picture : {"/pics/huge.png", "/pics/cut.png"}) {
        SCOPED_TRACE(picture);
        {
            std::lock_guard lock(mutex);
            bannerPicture = picture;
        }
        GS& gs = start();
        ASSERT_TRUE(gs.promotionalDetail);
        EXPECT_TRUE(gs.promotionalDetail->_promMainTex.empty());
        EXPECT_FALSE(gs.promotionalDetail->_closeTex.empty());  // the next download still ran
        EXPECT_EQ(game->engine().sprites().pictureCount(), 1u);
        TearDown();
    }
}

}  // namespace
