// The cross-promotion pop-ups in the lobby against a scripted service: the banner once per run,
// the more-games list with its icons, their buttons, and the picture view's spinner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/DashboardUI.h"
#include "progression/LevelManager.h"
#include "support/ScopedSettings.h"
#include "widgets/IMGLoader.h"
#include "widgets/MoreGameUI.h"
#include "widgets/PromotionalUI.h"

namespace {

constexpr const char* kHost = "http://127.0.0.1:9";
const std::string kMoreGames = std::string(kHost) + "/services/more_game";
const std::string kPromotional = std::string(kHost) + "/services/promotional";

std::string gamesReply(int count) {
    std::string data;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) data += ',';
        data += R"({"name":"Game )" + std::to_string(i) + R"(","icon":"http:\/\/127.0.0.1:9\/icon)" + std::to_string(i) +
                R"(.png","link":"http:\/\/127.0.0.1:9\/store\/)" + std::to_string(i) + R"("})";
    }
    return R"(<pre>{"error":false,"data":[)" + data + "]}</pre>";
}

std::string bannerReply(const std::string& prob) {
    return R"({"error":false,"data":{"background_image":"http://127.0.0.1:9/banner.png","close_image":"http://127.0.0.1:9/close.png",)"
           R"("promotional_id":"1","link":"http://127.0.0.1:9/offer","probabilities":)" + prob + "}}";
}

// The service answering everything; pictures for the banner and three icons.
void serve(engine::FakeHttp& h, const std::string& prob, int games = 3) {
    h.script(kMoreGames, {200, "", gamesReply(games)});
    h.script(kPromotional, {200, "", bannerReply(prob)});
    h.scriptPicture(std::string(kHost) + "/banner.png", engine::FakeHttp::picture(90, 50));
    h.scriptPicture(std::string(kHost) + "/close.png", engine::FakeHttp::picture(12, 12));
    for (int i = 1; i <= 3; ++i) h.scriptPicture(std::string(kHost) + "/icon" + std::to_string(i) + ".png", engine::FakeHttp::picture(20, 20));
}

template <class T>
std::vector<T*> all(LobbyGame& g) {
    return g.root().getComponentsInChildren<T>();
}

// Opens the lobby from the splash, the way a start does.
void openFromSplash(LobbyGame& g) {
    g.load("Splash");
    ASSERT_TRUE(g.game().runUntil([&] { return g.scene() == "Dashboard"; }, 5));
    g.advance(0.6);
}

// Back to the lobby from a table, with nothing else to offer.
void backFromTable(LobbyGame& g) {
    g.gs().fromSplash = false;
    LevelManager::Inst->isLevelUp = false;
    g.load("Dashboard");
    g.advance(0.6);
}

TEST(PromoLobby, TheBannerShowsOnceAtTheFirstOpeningAndNeverAgain) {
    ScopedSettings s({{"promo.host", std::string(kHost)}});
    LobbyGame g({{"rate", 1}});
    serve(g.game().http(), "\"100\"");
    openFromSplash(g);
    auto shown = all<PromotionalUI>(g);
    ASSERT_EQ(shown.size(), 1u);
    const PromotionalDetail& d = *g.gs().promotionalDetail;
    EXPECT_EQ(d.displayCount, 1);
    EXPECT_EQ(g.eventCount("Promotional"), 1);
    EXPECT_EQ(g.eventCount("Offers"), 1);
    // The downloaded pictures are shown as they are, without another download.
    EXPECT_EQ(shown[0]->_prompBannerImg->icon->sprite, d._promMainTex);
    EXPECT_EQ(shown[0]->_closeImg->icon->sprite, d._closeTex);
    EXPECT_FALSE(shown[0]->_prompBannerImg->preloader->activeSelf());

    for (int i = 0; i < 4; ++i) {
        backFromTable(g);
        EXPECT_TRUE(all<PromotionalUI>(g).empty());
    }
    EXPECT_EQ(g.eventCount("Promotional"), 1);
}

TEST(PromoLobby, ProbabilityZeroNeverShowsAndAMissingPictureNeither) {
    {
        ScopedSettings s({{"promo.host", std::string(kHost)}});
        LobbyGame g({{"rate", 1}});
        serve(g.game().http(), "0");
        openFromSplash(g);
        for (int i = 0; i < 5; ++i) backFromTable(g);
        EXPECT_EQ(g.eventCount("Promotional"), 0);
    }
    {
        ScopedSettings s({{"promo.host", std::string(kHost)}});
        LobbyGame g({{"rate", 1}});
        serve(g.game().http(), "100");
        g.game().http().scriptPicture(std::string(kHost) + "/close.png", {"status 404", {}});
        openFromSplash(g);
        ASSERT_TRUE(g.gs().promotionalDetail);
        EXPECT_TRUE(g.gs().promotionalDetail->_closeTex.empty());
        EXPECT_TRUE(all<PromotionalUI>(g).empty());
    }
}

TEST(PromoLobby, TheBannerOpensItsLinkOnlineToastsOfflineAndShrinksAwayOnClose) {
    ScopedSettings s({{"promo.host", std::string(kHost)}});
    LobbyGame g({{"rate", 1}});
    serve(g.game().http(), "100");
    openFromSplash(g);
    auto shown = all<PromotionalUI>(g);
    ASSERT_EQ(shown.size(), 1u);
    PromotionalUI& ui = *shown[0];
    EXPECT_EQ(ui.bg->localScale(), engine::Vec3::one());

    g.tap(ui._prompBannerImg->node());
    EXPECT_EQ(g.platform->openedUrls, (std::vector<std::string>{"http://127.0.0.1:9/offer"}));
    g.platform->networkReachable = false;
    g.tap(ui._prompBannerImg->node());
    EXPECT_EQ(g.toastCount(PromotionalUI::kOffline), 1);
    EXPECT_EQ(g.platform->openedUrls.size(), 1u);
    EXPECT_EQ(all<PromotionalUI>(g).size(), 1u);  // the pop-up stays

    g.tap(ui._closeImg->node());
    g.advance(0.3);
    ASSERT_EQ(all<PromotionalUI>(g).size(), 1u);
    EXPECT_LT(ui.bg->localScale().x, 0.1f);
    g.advance(0.3);
    EXPECT_TRUE(all<PromotionalUI>(g).empty());
}

TEST(PromoLobby, TheBackKeyClosesTheBannerAsItsCloseButtonDoes) {
    ScopedSettings s({{"promo.host", std::string(kHost)}});
    LobbyGame g({{"rate", 1}});
    serve(g.game().http(), "100");
    openFromSplash(g);
    ASSERT_EQ(all<PromotionalUI>(g).size(), 1u);
    g.game().pressBack();
    g.advance(0.7);
    EXPECT_TRUE(all<PromotionalUI>(g).empty());
    EXPECT_EQ(g.scene(), "Dashboard");
}

TEST(PromoLobby, TheMoreGamesButtonOpensOneRowPerGameWithItsIcon) {
    ScopedSettings s({{"promo.host", std::string(kHost)}});
    LobbyGame g({{"rate", 1}});
    serve(g.game().http(), "0");
    openFromSplash(g);
    g.tap("Menu_moregame");
    g.advance(0.6);
    auto popups = all<MoreGameUI>(g);
    ASSERT_EQ(popups.size(), 1u);
    auto rows = all<MoregameCell>(g);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        MoregameCell& row = *rows[static_cast<size_t>(i)];
        EXPECT_EQ(row.appName->text, "Game " + std::to_string(i + 1));
        EXPECT_TRUE(row._img->isLoaded);
        EXPECT_NE(row._img->icon->sprite, row._icons[0]);
        EXPECT_EQ(g.eng().sprites().size(row._img->icon->sprite.name), (engine::Vec2{20, 20}));
    }
    EXPECT_GT(rows[0]->node().localPosition().y, rows[1]->node().localPosition().y);  // top to bottom

    g.tap(*rows[1]->node().find("Play"));
    EXPECT_EQ(g.platform->openedUrls, (std::vector<std::string>{"http://127.0.0.1:9/store/2"}));

    const size_t pictures = g.eng().sprites().pictureCount();
    popups[0]->onCloseScreen();
    g.advance(0.5);
    EXPECT_TRUE(all<MoreGameUI>(g).empty());
    EXPECT_EQ(g.eng().sprites().pictureCount(), pictures - 3);  // the icons go with their rows
}

TEST(PromoLobby, WithOneGameTheButtonAsksAgainAndTheSecondPressOpensTheList) {
    ScopedSettings s({{"promo.host", std::string(kHost)}});
    LobbyGame g({{"rate", 1}});
    serve(g.game().http(), "0", 1);
    openFromSplash(g);
    ASSERT_EQ(g.gs()._moreGames.size(), 1u);
    g.game().http().script(kMoreGames, {200, "", gamesReply(2)});  // the next answer
    g.tap("Menu_moregame");
    EXPECT_TRUE(all<MoreGameUI>(g).empty());
    EXPECT_EQ(g.toastCount("More games are loading ..."), 1);
    g.advance(0.2);
    EXPECT_EQ(g.gs()._moreGames.size(), 2u);
    g.load("Dashboard");
    g.tap("Menu_moregame");
    g.advance(0.2);
    EXPECT_EQ(all<MoregameCell>(g).size(), 2u);
}

// --- the picture view -------------------------------------------------------------------------

class PictureView : public ::testing::Test {
protected:
    TestGame game{7};
    IMGLoader* view = nullptr;
    void SetUp() override {
        game.engine().scenes().registerScene("Empty", [](engine::Node&) {});
        game.loadScene("Empty");
        view = &IMGLoader::Create(game.sceneRoot(), "View", {100, 100}, {}, engine::Sprite{"placeholder"});
        game.frame();
    }
    float spin() const { return view->preloader->localEulerAngles().z; }
};

TEST_F(PictureView, TheSpinnerTurnsEightDegreesAFrameUntilThePictureArrives) {
    game.http().autoDeliver = false;
    game.http().scriptPicture("https://127.0.0.1/p.png", engine::FakeHttp::picture(4, 4));
    view->LoadIMG("127.0.0.1/p.png");  // a bare address gets https
    ASSERT_EQ(game.http().requests.size(), 1u);
    EXPECT_EQ(game.http().requests[0].url, "https://127.0.0.1/p.png");
    EXPECT_TRUE(view->preloader->activeSelf());
    const float before = spin();
    for (int i = 0; i < 5; ++i) game.frame();
    EXPECT_FLOAT_EQ(spin() - before, 5 * IMGLoader::kSpinDegreesPerFrame);
    game.http().deliverAll();
    EXPECT_TRUE(view->isLoaded);
    EXPECT_FALSE(view->preloader->activeSelf());
    EXPECT_NE(view->icon->sprite.name, "placeholder");
}

TEST_F(PictureView, AFailureKeepsTheSpinnerAndThePreviousPicture) {
    game.http().scriptPicture("http://127.0.0.1/a.png", engine::FakeHttp::picture(4, 4));
    view->LoadIMG("http://127.0.0.1/a.png");
    game.frame();
    const engine::Sprite first = view->icon->sprite;
    ASSERT_NE(first.name, "placeholder");
    view->LoadIMG("http://127.0.0.1/missing.png");
    game.frame();
    EXPECT_EQ(view->icon->sprite, first);
    EXPECT_TRUE(view->preloader->activeSelf());
    // Nothing is cached: the same address downloads again.
    view->LoadIMG("http://127.0.0.1/a.png");
    game.frame();
    EXPECT_EQ(game.http().requests.size(), 3u);
    EXPECT_FALSE(view->preloader->activeSelf());
    EXPECT_FALSE(game.engine().sprites().picture(first.name));  // the replaced picture is released
}

TEST_F(PictureView, AnEmptyAddressOnlyHidesTheSpinnerAndADisabledViewStopsItsDownload) {
    view->LoadIMG("ftp://127.0.0.1/x.png");  // not a web address: no request, the spinner turns
    EXPECT_TRUE(game.http().requests.empty());
    EXPECT_TRUE(view->preloader->activeSelf());
    view->LoadIMG("");
    EXPECT_FALSE(view->preloader->activeSelf());
    EXPECT_TRUE(game.http().requests.empty());

    game.http().autoDeliver = false;
    game.http().scriptPicture("http://127.0.0.1/a.png", engine::FakeHttp::picture(4, 4));
    view->LoadIMG("http://127.0.0.1/a.png");
    view->setEnabled(false);
    game.http().deliverAll();
    EXPECT_FALSE(view->isLoaded);
    EXPECT_EQ(view->icon->sprite.name, "placeholder");
    view->LoadIMG("http://127.0.0.1/a.png");  // a disabled view does not start one
    EXPECT_EQ(game.http().requests.size(), 1u);

    view->setEnabled(true);
    view->LoadedImage(engine::Sprite{"in_memory"});
    EXPECT_TRUE(view->isLoaded);
    EXPECT_EQ(view->icon->sprite.name, "in_memory");
}

}  // namespace
