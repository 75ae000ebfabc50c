// The real table drawn offscreen at known states, and played in a real window (Xvfb in CI):
// a click on the deck draws a card and SIGTERM quits with the balance stored.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>

#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/WindowRunner.h"
#include "support/TableFixture.h"
#include "table/TableArt.h"

namespace {

const std::vector<std::vector<std::string>> kHands = {{"F3", "L13", "K5", "C9", "L2"}, {"K2", "K3", "K4", "C11", "F7"}};
const std::vector<std::string> kDraws = {"C5", "F10", "L7", "K9"};

// Pixels of a canvas rectangle (x0, y0 lower-left, y up) of a 1280 × 720 target.
std::vector<uint32_t> region(const platform::OffscreenRenderer& out, int x0, int y0, int w, int h) {
    std::vector<uint32_t> v;
    for (int y = 360 - (y0 + h); y < 360 - y0; ++y)
        for (int x = 640 + x0; x < 640 + x0 + w; ++x) v.push_back(out.pixel(x, y));
    return v;
}

int distinctColours(const platform::OffscreenRenderer& out) {
    std::set<uint32_t> seen;
    for (int y = 0; y < out.height(); y += 7)
        for (int x = 0; x < out.width(); x += 7) seen.insert(out.pixel(x, y));
    return int(seen.size());
}

}  // namespace

TEST(TableRender, DealtTableIsDrawnAndTheHandChangesWithASortAndADraw) {
    TableFixture t(2);
    TableArt::registerSprites();
    t.open(kHands, kDraws, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.settle();
    platform::OffscreenRenderer out(1280, 720, {}, &t.game.engine().sprites());
    out.render(t.game.engine());
    EXPECT_EQ(out.width(), 1280);
    EXPECT_EQ(out.height(), 720);
    EXPECT_GT(distinctColours(out), 200);  // felt, cards, panels and text, not a blank target
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
    // The human's hand sits along the bottom edge.
    auto hand = region(out, -400, -360, 800, 200);
    auto top = region(out, -200, 180, 400, 180);  // above the play area

    t.game.tap(*t.node("Table/GameOption/SortBtn"));
    t.settle();
    out.render(t.game.engine());
    auto sorted = region(out, -400, -360, 800, 200);
    EXPECT_NE(sorted, hand);
    EXPECT_EQ(region(out, -200, 180, 400, 180), top);  // the rest of the table stays as it was

    t.game.tap(t.deckButton());
    t.settle();
    ASSERT_EQ(t.handOf(0).size(), 6u);
    out.render(t.game.engine());
    EXPECT_NE(region(out, -400, -360, 800, 200), sorted);
}

TEST(TableRender, ResultScreenCoversTheTable) {
    TableFixture t(2);
    TableArt::registerSprites();
    // A dealt hand this low wins by itself: the result screen follows without a move.
    t.open({{"L1", "K1", "C2", "F3", "L3"}, {"F13", "C12", "F10", "L4", "C1"}}, {}, 0);
    t.settle(0.5);
    platform::OffscreenRenderer out(1280, 720, {}, &t.game.engine().sprites());
    out.render(t.game.engine());
    auto table = region(out, -300, -100, 600, 200);
    ASSERT_TRUE(t.waitForResult());
    t.settle(2);
    out.render(t.game.engine());
    EXPECT_NE(region(out, -300, -100, 600, 200), table);
    EXPECT_GT(distinctColours(out), 100);
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
}

TEST(TableWindow, ClickOnTheDeckDrawsAndSigtermStoresTheBalance) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    TableFixture t(2, gameMode::Classic, 1000, 100000);
    TableArt::registerSprites();
    t.open(kHands, kDraws, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.settle();
    const int64_t balance = TableFixture::gs().myProfile.userChip;
    EXPECT_EQ(balance, 99000);  // the boot was paid

    platform::WindowOptions o;
    o.width = 960;
    o.height = 540;
    o.renderer = "software";
    o.pauseOnFocusLoss = false;  // other tests' windows may take the focus
    platform::WindowRunner window(t.game.engine(), o);
    ASSERT_TRUE(window.open());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(window.iterate());
    EXPECT_GE(window.framesDrawn(), 1u);

    engine::Vec2 at = window.toWindow(t.deckButton().position().xy());
    auto push = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        e.button.windowID = SDL_GetWindowID(window.window());
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(window.iterate());
    push(SDL_MOUSEBUTTONUP);
    for (int i = 0; i < 90 && t.handOf(0).size() < 6; ++i) ASSERT_TRUE(window.iterate());
    EXPECT_EQ(t.handOf(0).size(), 6u);
    EXPECT_TRUE(t.table().cardTaken);

    platform::WindowRunner::installSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_FALSE(window.iterate());
    std::signal(SIGTERM, SIG_DFL);
    ASSERT_EQ(t.game.prefs().committed().count("userChip"), 1u);
    EXPECT_EQ(std::get<std::string>(t.game.prefs().committed().at("userChip")), std::to_string(balance));
}
