// What the player sees of the options for reading and playing: the keyboard focus ring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/KeyFocus.h"
#include "lobby/LobbyGame.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"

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

}  // namespace
