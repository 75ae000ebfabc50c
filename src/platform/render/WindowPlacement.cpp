#include "platform/render/WindowPlacement.h"

#include <algorithm>

#include "engine/Prefs.h"

namespace platform {

namespace {

// Area of the overlap of two rectangles (0 when apart).
long overlap(const WindowRect& a, const WindowRect& b) {
    const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// A size no smaller than the minimum and no larger than the display (the minimum wins on a display
// smaller than it).
void fitSize(WindowRect& r, const WindowRect& d) {
    r.w = std::max(WindowPlacement::kMinW, std::min(r.w, d.w));
    r.h = std::max(WindowPlacement::kMinH, std::min(r.h, d.h));
}

WindowRect centred(int w, int h, const WindowRect& d) {
    WindowRect r{0, 0, w, h};
    fitSize(r, d);
    r.x = d.x + (d.w - r.w) / 2;
    r.y = d.y + (d.h - r.h) / 2;
    return r;
}

}  // namespace

WindowRect WindowPlacement::place(const std::optional<WindowRect>& stored, const std::vector<WindowRect>& displays,
                                  int preferredW, int preferredH) {
    const WindowRect primary = displays.empty() ? WindowRect{0, 0, 1280, 720} : displays.front();
    if (!stored || stored->w <= 0 || stored->h <= 0) return centred(preferredW, preferredH, primary);
    const WindowRect band{stored->x, stored->y, stored->w, std::min(stored->h, kGrabH)};
    const WindowRect* home = nullptr;
    long best = 0;
    for (const WindowRect& d : displays) {
        const long o = overlap(band, d);
        if (o > best) {
            best = o;
            home = &d;
        }
    }
    if (!home || best < long(kGrabW) * std::min(stored->h, kGrabH)) return centred(stored->w, stored->h, primary);
    WindowRect r = *stored;
    fitSize(r, *home);
    r.x = std::clamp(r.x, home->x, std::max(home->x, home->x + home->w - r.w));
    r.y = std::clamp(r.y, home->y, std::max(home->y, home->y + home->h - r.h));
    return r;
}

std::optional<WindowGeometry> WindowPlacement::load(const engine::Prefs& prefs) {
    for (const char* k : {kKeyX, kKeyY, kKeyW, kKeyH})
        if (!prefs.hasKey(k)) return std::nullopt;
    WindowGeometry g;
    g.rect = {prefs.getInt(kKeyX), prefs.getInt(kKeyY), prefs.getInt(kKeyW), prefs.getInt(kKeyH)};
    if (g.rect.w <= 0 || g.rect.h <= 0) return std::nullopt;
    g.maximized = prefs.getInt(kKeyMaximized) != 0;
    g.fullscreen = prefs.getInt(kKeyFullscreen) != 0;
    return g;
}

void WindowPlacement::save(engine::Prefs& prefs, const WindowGeometry& g) {
    prefs.setInt(kKeyX, g.rect.x);
    prefs.setInt(kKeyY, g.rect.y);
    prefs.setInt(kKeyW, g.rect.w);
    prefs.setInt(kKeyH, g.rect.h);
    prefs.setInt(kKeyMaximized, g.maximized ? 1 : 0);
    prefs.setInt(kKeyFullscreen, g.fullscreen ? 1 : 0);
}

}  // namespace platform
