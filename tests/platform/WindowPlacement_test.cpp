// Where the window reopens: its stored size and place kept on the screens there are now, with the
// primary screen's centre as the fallback; the stored geometry round-trips through the preferences.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/fakes/MemoryPrefs.h"
#include "platform/render/WindowPlacement.h"

namespace {

using platform::WindowGeometry;
using platform::WindowPlacement;
using platform::WindowRect;

// A 1920 × 1080 primary screen with a 40-pixel panel at the top, and a 2560 × 1440 screen to its right.
const std::vector<WindowRect> kTwoScreens{{0, 40, 1920, 1040}, {1920, 0, 2560, 1440}};

}  // namespace

namespace platform {
void PrintTo(const WindowRect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
}  // namespace platform

TEST(WindowPlacement, StoredWindowsAreKeptOnTheScreensThatExist) {
    struct Case {
        const char* what;
        std::optional<WindowRect> stored;
        WindowRect expected;
    };
    const Case cases[] = {
        {"nothing stored: the preferred size centred on the primary screen", std::nullopt, {320, 200, 1280, 720}},
        {"wholly on the primary screen: kept", WindowRect{100, 120, 1000, 600}, {100, 120, 1000, 600}},
        {"wholly on the second screen: kept", WindowRect{2200, 300, 1600, 900}, {2200, 300, 1600, 900}},
        {"hanging off the right edge: moved just inside", WindowRect{4000, 300, 1280, 720}, {3200, 300, 1280, 720}},
        {"title bar under the top panel: moved down", WindowRect{100, 20, 800, 450}, {100, 40, 800, 450}},
        {"on a screen since unplugged: centred on the primary", WindowRect{-3000, 200, 1280, 720}, {320, 200, 1280, 720}},
        {"only a sliver of the title bar shows: centred", WindowRect{-740, 500, 800, 450}, {560, 335, 800, 450}},
        {"far below every screen: centred", WindowRect{200, 90000, 1280, 720}, {320, 200, 1280, 720}},
        {"larger than its screen: shrunk to it", WindowRect{0, 40, 3000, 2000}, {0, 40, 1920, 1040}},
        {"smaller than the minimum: grown to it", WindowRect{100, 100, 100, 50}, {100, 100, 480, 270}},
        {"a stored size of nothing: treated as none", WindowRect{100, 100, 0, 0}, {320, 200, 1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::place(c.stored, kTwoScreens, 1280, 720), c.expected);
    }
}

TEST(WindowPlacement, WithoutAKnownScreenTheWindowStillGetsASaneRectangle) {
    const WindowRect r = WindowPlacement::place(WindowRect{-50000, -50000, 9000, 9000}, {}, 1280, 720);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.w, 1280);
    EXPECT_LE(r.h, 720);
}

TEST(WindowPlacement, GeometryRoundTripsThroughThePreferences) {
    engine::MemoryPrefs prefs;
    EXPECT_FALSE(WindowPlacement::load(prefs));
    const WindowGeometry g{{2200, 300, 1600, 900}, true, false};
    WindowPlacement::save(prefs, g);
    EXPECT_EQ(WindowPlacement::load(prefs), g);
    // A damaged entry (no width) is not used.
    prefs.deleteKey(WindowPlacement::kKeyW);
    EXPECT_FALSE(WindowPlacement::load(prefs));
}
