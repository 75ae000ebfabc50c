// The cross-promotion client on GS against scripted replies: the requests and their form, the reply
// splits, the banner's pictures, OpenMoreGames, isAppInstall, and silence without a service.
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "app/GameAssembly.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "state/GS.h"
#include "support/ScopedSettings.h"
#include "support/TestGame.h"

namespace {

constexpr const char* kHost = "http://127.0.0.1:9";
constexpr const char* kToken = "Zq7Tn2LxVb9RcK4mWp8HsJ3dYf6GuA1e";
const std::string kMoreGamesUrl = std::string(kHost) + "/services/more_game";
const std::string kPromoUrl = std::string(kHost) + "/services/promotional";

const std::string kTwoGames =
    R"(<pre>{"error":false,"data":[{"name":"Spades","icon":"http:\/\/127.0.0.1:9\/a.png","link":"https:\/\/127.0.0.1:9\/s"},)"
    R"({"name":"Gin","icon":"127.0.0.1:9\/b.png","link":"http://127.0.0.1:9/g"}]}</pre>)";
const std::string kOneGame = R"({"error":false,"data":[{"name":"Solo","icon":"http://127.0.0.1:9/c.png","link":"http://127.0.0.1:9/solo"}]})";

std::string banner(const std::string& prob) {
    return R"({"error":false,"data":{"background_image":"http:\/\/127.0.0.1:9\/banner.png","close_image":"http://127.0.0.1:9/close.png",)"
           R"("promotional_id":"7","link":"https://127.0.0.1:9/offer","probabilities":)" + prob + "}}";
}

class PromoTest : public ::testing::Test {
protected:
    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<TestGame> game;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> logSink;
    std::shared_ptr<spdlog::logger> previousLogger;

    void SetUp() override {
        previousLogger = engine::log::logger();
        logSink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
        auto logger = std::make_shared<spdlog::logger>("test", logSink);
        logger->set_level(spdlog::level::debug);
        engine::log::setLogger(logger);
    }
    void TearDown() override {
        game.reset();
        settings.reset();
        engine::log::setLogger(previousLogger);
    }

    // Starts the game under these settings; the scripted replies are set by `script` first.
    GS& start(std::map<std::string, std::string> values, const std::function<void(engine::FakeHttp&)>& script = {}) {
        settings = std::make_unique<ScopedSettings>(std::move(values));
        game = std::make_unique<TestGame>(7);
        if (script) script(game->http());
        assembleGame(game->engine(), {.collectTimer = false, .rewardedVideos = false});
        game->engine().scenes().registerScene("Dashboard", [](engine::Node&) {});
        game->frame();  // start(): the start-up load asks the service
        game->advance(0.2);
        return *GS::Inst;
    }
    GS& startWithService(const std::function<void(engine::FakeHttp&)>& script = {}) {
        return start({{"promo.host", std::string(kHost) + "/"}, {"promo.token", kToken}}, script);
    }
    engine::FakeHttp& http() { return game->http(); }
    size_t requestsTo(const std::string& url) {
        size_t n = 0;
        for (const auto& r : game->http().requests) n += r.url == url;
        return n;
    }
    bool logged(const std::string& text) const {
        for (const auto& l : logSink->last_formatted())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int loggedCount(const std::string& text) const {
        int n = 0;
        for (const auto& l : logSink->last_formatted()) n += l.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(PromoTest, WithoutAServiceNothingIsAskedAndThatIsSaidOnce) {
    GS& gs = start({});
    gs.moreGameURLData();
    gs.promotionalGameURLData();
    game->advance(5);
    EXPECT_TRUE(http().requests.empty());
    EXPECT_EQ(loggedCount("promo.host is not set"), 1);
    EXPECT_EQ(loggedCount("probe.url is not set"), 1);
}

TEST_F(PromoTest, BothRequestsPostTheFormInOrderWithTheTokenNeverLogged) {
    startWithService();
    ASSERT_EQ(http().requests.size(), 2u);
    const engine::HttpForm form = {{"game", "vantore_table"}, {"det", GS::kPlatformCode}, {"token", kToken}, {"method", "post"}};
    EXPECT_EQ(http().requests[0].method, "POST");
    EXPECT_EQ(http().requests[0].url, kMoreGamesUrl);
    EXPECT_EQ(http().requests[0].form, form);
    EXPECT_EQ(http().requests[1].url, kPromoUrl);
    EXPECT_EQ(http().requests[1].form, form);
    // Both failed (no route): the failures reach the debug log, the token does not.
    EXPECT_TRUE(logged("no route"));
    EXPECT_FALSE(logged(kToken));
}

TEST_F(PromoTest, OfflineAtStartMakesNoRequest) {
    settings = std::make_unique<ScopedSettings>(std::map<std::string, std::string>{{"promo.host", kHost}});
    game = std::make_unique<TestGame>(7);
    game->platform().networkReachable = false;
    assembleGame(game->engine(), {.collectTimer = false, .rewardedVideos = false});
    game->advance(1);
    EXPECT_TRUE(game->http().requests.empty());
}

TEST_F(PromoTest, AWrappedListWithEscapedSlashesIsReadInOrder) {
    GS& gs = startWithService([](engine::FakeHttp& h) { h.script(kMoreGamesUrl, {200, "", kTwoGames}); });
    ASSERT_EQ(gs._moreGames.size(), 2u);
    EXPECT_EQ(gs._moreGames[0].Appname, "Spades");
    EXPECT_EQ(gs._moreGames[0].AppIconUrl, "http://127.0.0.1:9/a.png");
    EXPECT_EQ(gs._moreGames[0].AppUrl, "https://127.0.0.1:9/s");
    EXPECT_EQ(gs._moreGames[1].AppIconUrl, "127.0.0.1:9/b.png");
    EXPECT_EQ(GS::getStringifyURl(gs._moreGames[1].AppIconUrl), "https://127.0.0.1:9/b.png");
}

TEST_F(PromoTest, RefusedOrFailedRepliesKeepTheOldList) {
    GS& gs = startWithService([](engine::FakeHttp& h) { h.script(kMoreGamesUrl, {200, "", kTwoGames}); });
    ASSERT_EQ(gs._moreGames.size(), 2u);
    const std::vector<engine::HttpResponse> bad = {
        {200, "", R"({"error":true,"data":[]})"},
        {200, "", "null"},
        {200, "", R"({"data":[]})"},
        {200, "", "<pre>not json"},
        {500, "", R"({"error":false,"data":[]})"},
        {0, "timed out", ""},
    };
    for (const auto& reply : bad) {
        SCOPED_TRACE(reply.body + reply.error);
        http().script(kMoreGamesUrl, reply);
        gs.moreGameURLData();
        game->advance(0.1);
        EXPECT_EQ(gs._moreGames.size(), 2u);
        EXPECT_EQ(gs._moreGames[0].Appname, "Spades");
    }
}

TEST_F(PromoTest, TheBannerArrivesWithBothPicturesAndItsProbability) {
    struct Case { const char* prob; int32_t expected; };
    const Case cases[] = {{"\"100\"", 100}, {"100", 100}, {"0", 0}, {"\"0\"", 0}, {"\"35\"", 35}, {"250", 100}};
    for (const auto& [prob, expected] : cases) {
        SCOPED_TRACE(prob);
        GS& gs = startWithService([prob = prob](engine::FakeHttp& h) {
            h.script(kPromoUrl, {200, "", "<pre>" + banner(prob) + "</pre>"});
            h.scriptPicture("http://127.0.0.1:9/banner.png", engine::FakeHttp::picture(64, 36));
            h.scriptPicture("http://127.0.0.1:9/close.png", engine::FakeHttp::picture(16, 16));
        });
        ASSERT_TRUE(gs.promotionalDetail);
        const auto& d = *gs.promotionalDetail;
        EXPECT_EQ(d.prob, expected);
        EXPECT_EQ(d.displayCount, 0);
        EXPECT_EQ(d.prom_id, "7");
        EXPECT_EQ(d.redirectUrl, "https://127.0.0.1:9/offer");
        ASSERT_FALSE(d._promMainTex.empty());
        ASSERT_FALSE(d._closeTex.empty());
        EXPECT_EQ(game->engine().sprites().size(d._promMainTex.name), (engine::Vec2{64, 36}));
        EXPECT_EQ(game->engine().sprites().size(d._closeTex.name), (engine::Vec2{16, 16}));
        // One after the other: the banner first.
        ASSERT_EQ(http().requests.size(), 4u);
        EXPECT_EQ(http().requests[2].url, "http://127.0.0.1:9/banner.png");
        EXPECT_EQ(http().requests[3].url, "http://127.0.0.1:9/close.png");
        EXPECT_TRUE(http().requests[2].form.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(PromoTest, AMissingPictureLeavesTheBannerIncompleteAndANewBannerReleasesTheOld) {
    GS& gs = startWithService([](engine::FakeHttp& h) {
        h.script(kPromoUrl, {200, "", banner("50")});
        h.scriptPicture("http://127.0.0.1:9/banner.png", engine::FakeHttp::picture(8, 8));
    });
    ASSERT_TRUE(gs.promotionalDetail);
    EXPECT_FALSE(gs.promotionalDetail->_promMainTex.empty());
    EXPECT_TRUE(gs.promotionalDetail->_closeTex.empty());
    const std::string old = gs.promotionalDetail->_promMainTex.name;
    EXPECT_TRUE(game->engine().sprites().picture(old));

    gs.PromotionalDataSplit(banner("60"));
    game->advance(0.2);
    EXPECT_EQ(gs.promotionalDetail->prob, 60);
    EXPECT_FALSE(game->engine().sprites().picture(old));  // the replaced banner's picture is gone
    EXPECT_EQ(game->engine().sprites().pictureCount(), 1u);
}

TEST_F(PromoTest, AnErrorReplyKeepsTheOldBanner) {
    GS& gs = startWithService([](engine::FakeHttp& h) { h.script(kPromoUrl, {200, "", banner("40")}); });
    ASSERT_TRUE(gs.promotionalDetail);
    gs.PromotionalDataSplit(R"(<pre>{"error":true,"data":{}}</pre>)");
    gs.PromotionalDataSplit(R"({"error":false,"data":{"background_image":"x"}})");
    EXPECT_EQ(gs.promotionalDetail->prob, 40);
}

TEST_F(PromoTest, OpenMoreGamesOpensThePopUpOnlyForTwoOrMoreGames) {
    GS& gs = startWithService([](engine::FakeHttp& h) { h.script(kMoreGamesUrl, {200, "", kOneGame}); });
    ASSERT_EQ(gs._moreGames.size(), 1u);
    int opened = 0;
    gs.moreGamePrefeb = [&](engine::Node& p) -> engine::Component& {
        ++opened;
        return p.createChild("stand-in").addComponent<engine::Component>();
    };
    auto& parent = game->sceneRoot();
    const size_t before = requestsTo(kMoreGamesUrl);
    gs.OpenMoreGames(parent);  // one game, online: a toast and another request
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(game->platform().toasts.size(), 1u);
    EXPECT_EQ(game->platform().toasts[0].text, "More games are loading ...");
    EXPECT_EQ(game->platform().toasts[0].duration, 2);
    EXPECT_EQ(requestsTo(kMoreGamesUrl), before + 1);

    http().script(kMoreGamesUrl, {200, "", kTwoGames});
    game->advance(0.1);
    gs.OpenMoreGames(parent);
    EXPECT_EQ(opened, 1);

    gs._moreGames.resize(1);
    game->platform().networkReachable = false;
    gs.storeLink = "https://127.0.0.1:9/developer";
    gs.OpenMoreGames(parent);  // offline: the developer page
    EXPECT_EQ(game->platform().openedUrls, (std::vector<std::string>{"https://127.0.0.1:9/developer"}));
    EXPECT_EQ(requestsTo(kMoreGamesUrl), before + 1);
}

// Until a service or a developer page is set up the button says why nothing opens, and sends nothing.
TEST_F(PromoTest, OpenMoreGamesWithoutAServiceSaysWhy) {
    GS& gs = start({});
    auto& parent = game->sceneRoot();
    gs.OpenMoreGames(parent);
    game->platform().networkReachable = false;
    gs.OpenMoreGames(parent);
    std::vector<std::string> said;
    for (const auto& t : game->platform().toasts) said.push_back(t.text);
    EXPECT_EQ(said, (std::vector<std::string>{GS::kMoreGamesNotSetUp, GS::kMoreGamesOffline}));
    EXPECT_TRUE(game->platform().openedUrls.empty());
    EXPECT_TRUE(http().requests.empty());
}

TEST_F(PromoTest, OnlyWebLinksFromTheServiceAreOpened) {
    start({});
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "http://127.0.0.1:9/a b", "", "market://x"})
        EXPECT_FALSE(GS::OpenServiceLink(bad)) << bad;
    EXPECT_TRUE(GS::OpenServiceLink("https://127.0.0.1/x"));
    EXPECT_EQ(game->platform().openedUrls, (std::vector<std::string>{"https://127.0.0.1/x"}));
}

class ThrowingPlatform : public engine::FakePlatform {
public:
    bool isAppInstalled(const std::string&) const override { throw std::runtime_error("no package manager"); }
};

TEST_F(PromoTest, IsAppInstallAsksThePlatformAndAFailureAnswersFalse) {
    start({});
    game->platform().installedApps = {"org.example.cards"};
    EXPECT_TRUE(GS::isAppInstall("org.example.cards"));
    EXPECT_FALSE(GS::isAppInstall("org.example.other"));

    engine::Services s;
    s.platform = std::make_unique<ThrowingPlatform>();
    game.reset();
    engine::Engine eng(std::move(s));
    EXPECT_FALSE(GS::isAppInstall("org.example.cards"));
    EXPECT_TRUE(logged("exception no package manager"));
}

}  // namespace
