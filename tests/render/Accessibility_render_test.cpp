// What the player sees of the options for reading and playing: the keyboard focus ring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bonus/FreeRoulleteUI.h"
#include "bonus/SpinWheel.h"
#include "engine/KeyFocus.h"
#include "engine/ui/CanvasGroup.h"
#include "lobby/DashboardUI.h"
#include "lobby/LobbyGame.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "support/TableFixture.h"
#include "table/HandSize.h"
#include "table/TableArt.h"

namespace {

using Key = engine::Input::Key;

bool isRingColour(uint32_t argb) {
    const SDL_Color c = platform::SceneRenderer::kFocusRing;
    return ((argb >> 16) & 0xFF) == c.r && ((argb >> 8) & 0xFF) == c.g && (argb & 0xFF) == c.b;
}

// Ring-coloured pixels along the inside of a canvas rectangle's edges (centre origin, y up).
int ringPixelsAround(const platform::OffscreenRenderer& out, engine::Rect r) {
    int n = 0;
    const int left = 640 + int(r.x) + 1, right = 640 + int(r.x + r.w) - 2;
    const int top = 360 - int(r.y + r.h) + 1, bottom = 360 - int(r.y) - 2;
    for (int x = left; x <= right; ++x) n += isRingColour(out.pixel(x, top)) + isRingColour(out.pixel(x, bottom));
    for (int y = top; y <= bottom; ++y) n += isRingColour(out.pixel(left, y)) + isRingColour(out.pixel(right, y));
    return n;
}

TEST(AccessibilityRender, TheFocusRingFramesTheFocusedControlOnlyAfterAKey) {
    LobbyGame g({{"sound", 1}});
    g.load("Dashboard");
    g.advance(1);
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    g.game().key(Key::Tab);
    g.game().key(Key::Tab);
    auto ring = g.eng().keyFocus().ringRect();
    ASSERT_TRUE(ring);
    out.render(g.eng());
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/focus_ring.png");
    const int perimeter = int(2 * (ring->w + ring->h));
    EXPECT_GT(ringPixelsAround(out, *ring), perimeter * 8 / 10);
    // The pointer takes the ring away: the screen is drawn as it always was.
    g.tap(g.get("Footer"));
    out.render(g.eng());
    EXPECT_FALSE(g.eng().keyFocus().ringVisible());
    EXPECT_LT(ringPixelsAround(out, *ring), perimeter / 10);
}

// Pixels of an ink: near this colour (each channel within 40).
int inkPixels(const platform::OffscreenRenderer& out, engine::Rect r, uint32_t rgb) {
    int n = 0;
    for (int y = 360 - int(r.y + r.h); y < 360 - int(r.y); ++y)
        for (int x = 640 + int(r.x); x < 640 + int(r.x + r.w); ++x) {
            const uint32_t p = out.pixel(x, y);
            bool near = true;
            for (int sh : {16, 8, 0}) near = near && std::abs(int((p >> sh) & 0xFF) - int((rgb >> sh) & 0xFF)) <= 40;
            n += near;
        }
    return n;
}

void setOptions(bool fourColour, bool large) {
    PlayOptions o = TableFixture::gs().playOptions;
    o.fourColourDeck = fourColour;
    o.largeCards = large;
    TableFixture::gs().setPlayOptions(o);
}

TEST(AccessibilityRender, FourColourDeckAndLargeCardsAreDrawnAtOnceWithTheGamesOwnArt) {
    TableFixture t(2);
    TableArt::registerSprites();
    t.open({{"C9", "L13", "K5", "F3", "L2"}, {"K2", "K3", "K4", "C11", "F7"}}, {"C5"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.settle();
    platform::OffscreenRenderer out(1280, 720, {}, &t.game.engine().sprites());
    CardCell* diamond = t.mine("C9");
    ASSERT_NE(diamond, nullptr);
    // The part of the card the next card leaves in view: its left 60 %.
    auto face = [&] {
        engine::Rect r = diamond->node().worldRect();
        r.w *= 0.6f;
        return r;
    };
    constexpr uint32_t kBlue = 0x1552B8, kRed = 0xD0283A;

    out.render(t.game.engine());
    const engine::Rect before = face();
    EXPECT_GT(inkPixels(out, before, kRed), 100);  // the usual deck: diamonds in red
    EXPECT_LT(inkPixels(out, before, kBlue), 10);

    setOptions(true, true);  // both at once, while the table is open
    t.game.frame();
    out.render(t.game.engine());
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/four_colour_large.png");
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
    const engine::Rect after = face();
    EXPECT_GT(inkPixels(out, after, kBlue), 100);  // diamonds in blue
    EXPECT_LT(inkPixels(out, after, kRed), 10);
    EXPECT_NEAR(after.w / before.w, HandSize::kLargeScale, 0.01);
    EXPECT_NEAR(after.h / before.h, HandSize::kLargeScale, 0.01);
    for (CardCell* c : t.seat(0).playerCardList()) EXPECT_GE(c->node().worldRect().y, -360.0f);  // all on screen

    setOptions(false, false);  // and back to the game's own look
    t.game.frame();
    out.render(t.game.engine());
    EXPECT_NEAR(face().w, before.w, 0.01);
    EXPECT_GT(inkPixels(out, face(), kRed), 100);
}

TEST(AccessibilityRender, ReducedMotionTurnsTheWheelToItsPrizeInOneShortMoveWithoutBlur) {
    LobbyGame g({{"sound", 1}});
    g.load("Dashboard");
    g.advance(0.2);
    PlayOptions o = g.gs().playOptions;
    o.reducedMotion = true;
    g.gs().setPlayOptions(o);
    FreeRoulleteUI& ui = FreeRoulleteUI::Create(DashboardUI::Inst->node());
    g.advance(0.8);
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    out.render(g.eng());
    std::vector<uint32_t> before;
    for (int y = 180; y < 540; y += 2)
        for (int x = 460; x < 820; x += 2) before.push_back(out.pixel(x, y));
    ui.SpinWeel();
    for (int i = 0; i < 6; ++i) {
        g.game().frame();  // a tenth of a second
        EXPECT_FALSE(ui.wheel->_blurObj && ui.wheel->_blurObj->alpha > 0);
    }
    g.advance(0.1);
    ASSERT_FALSE(ui.wheel->spinning());  // done within the cap (and a frame)
    out.render(g.eng());
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/reduced_motion_wheel.png");
    std::vector<uint32_t> after;
    for (int y = 180; y < 540; y += 2)
        for (int x = 460; x < 820; x += 2) after.push_back(out.pixel(x, y));
    EXPECT_NE(after, before);  // the wheel stands on its prize, the sector aglow
}

}  // namespace
