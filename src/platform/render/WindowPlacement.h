#pragma once
// Where the window opens: the size and position it had when the game last closed, kept on the
// screens that exist now. Pure rules, free of SDL, so they are tested without a display.
#include <optional>
#include <string>
#include <vector>

namespace engine { class Prefs; }

namespace platform {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The window as it was left: its plain (not maximised, not full-screen) rectangle and its state.
struct WindowGeometry {
    WindowRect rect;
    bool maximized = false;
    bool fullscreen = false;
    bool operator==(const WindowGeometry&) const = default;
};

struct WindowPlacement {
    static constexpr int kMinW = 480, kMinH = 270;
    // How much of the window's top band (where a title bar is grabbed) must lie on a display for
    // a stored position to be kept.
    static constexpr int kGrabW = 96, kGrabH = 32;

    // The rectangle to open a window at. `displays` are the usable areas of the screens now
    // connected, the primary one first; `preferred` is the default size when nothing is stored.
    // A stored window whose top band is on a display keeps its size (no larger than that display
    // and no smaller than the minimum) and is moved just enough to lie wholly on it; one whose
    // top band is on no display (a screen since unplugged, a position of nonsense) is centred on
    // the primary display instead. Without a stored window the preferred size is centred there.
    static WindowRect place(const std::optional<WindowRect>& stored, const std::vector<WindowRect>& displays,
                            int preferredW, int preferredH);

    // The geometry saved in the preferences, if a complete and sane one is there.
    static std::optional<WindowGeometry> load(const engine::Prefs& prefs);
    static void save(engine::Prefs& prefs, const WindowGeometry& g);

    // Preference keys.
    static constexpr const char* kKeyX = "windowX";
    static constexpr const char* kKeyY = "windowY";
    static constexpr const char* kKeyW = "windowWidth";
    static constexpr const char* kKeyH = "windowHeight";
    static constexpr const char* kKeyMaximized = "windowMaximized";
    static constexpr const char* kKeyFullscreen = "windowFullscreen";
};

}  // namespace platform
