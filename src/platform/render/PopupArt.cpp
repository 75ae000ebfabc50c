#include "platform/render/PopupArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/render/ArtFactory.h"

namespace platform {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

// Pixel direction of a counter-clockwise angle in degrees (pixels have y down).
Vec2 dir(float degrees) { return {std::cos(degrees * kDeg), -std::sin(degrees * kDeg)}; }

// A convex wedge from the centre between two angles, as a polygon.
std::vector<Vec2> wedge(float cx, float cy, float r, float from, float to) {
    std::vector<Vec2> pts{{cx, cy}};
    const int steps = std::max(2, int(std::ceil((to - from) / 3)));
    for (int i = 0; i <= steps; ++i) {
        Vec2 d = dir(from + (to - from) * i / steps);
        pts.push_back({cx + d.x * r, cy + d.y * r});
    }
    return pts;
}

void starShape(Pixmap& p, float cx, float cy, float ro, float ri, const Pixmap::Paint& paint) {
    std::vector<Vec2> outer;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? ro : ri;
        Vec2 d = dir(90 + i * 36.0f);
        outer.push_back({cx + d.x * r, cy + d.y * r});
    }
    // A star is not convex: the inner pentagon plus one triangle per point.
    std::vector<Vec2> inner;
    for (int i = 1; i < 10; i += 2) inner.push_back(outer[size_t(i)]);
    p.polygon(inner, paint);
    for (int i = 0; i < 10; i += 2)
        p.polygon({outer[size_t((i + 9) % 10)], outer[size_t(i)], outer[size_t(i + 1)]}, paint);
}

using Painter = std::function<Pixmap(ArtFactory&, int, int)>;

const std::map<std::string, Painter>& table() {
    static const std::map<std::string, Painter> t = [] {
        std::map<std::string, Painter> m;
        m["wheel_disc"] = [](ArtFactory&, int w, int h) { return PopupArt::wheelDisc(w, h); };
        m["wheel_rim"] = [](ArtFactory&, int w, int h) { return PopupArt::wheelRim(w, h); };
        m["wheel_pointer"] = [](ArtFactory&, int w, int h) { return PopupArt::wheelPointer(w, h); };
        m["wheel_hub"] = [](ArtFactory&, int w, int h) { return PopupArt::wheelHub(w, h); };
        m["wheel_blur"] = [](ArtFactory&, int w, int h) { return PopupArt::wheelBlur(w, h); };
        m["wheel_win_sector"] = [](ArtFactory&, int w, int h) { return PopupArt::winSector(w, h); };
        m["button_grey"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x7A8088)); };
        m["hilo_felt"] = [](ArtFactory& a, int w, int h) {
            Pixmap felt = a.felt(w, h);
            felt.clipTo(Pixmap::roundRectSdf(0, 0, float(w), float(h), 28));
            felt.strokeRoundRect(3, 3, w - 6.f, h - 6.f, 26, 6, hex(0x8A5A2B));
            felt.strokeRoundRect(7, 7, w - 14.f, h - 14.f, 22, 2, hex(0xF2C14E, 0.8f));
            return felt;
        };
        m["arrow_up"] = [](ArtFactory&, int w, int h) { return PopupArt::arrow(w, h, true); };
        m["arrow_down"] = [](ArtFactory&, int w, int h) { return PopupArt::arrow(w, h, false); };
        m["toggle_on"] = [](ArtFactory&, int w, int h) { return PopupArt::toggle(w, h, true); };
        m["toggle_off"] = [](ArtFactory&, int w, int h) { return PopupArt::toggle(w, h, false); };
        m["page_dot"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float s = std::min(w, h) / 2.f;
            p.circle(w / 2.f, h / 2.f, s - 1, Color::white());
            return p;
        };
        m["rate_star"] = [](ArtFactory&, int w, int h) { return PopupArt::star(w, h, Color::white(), hex(0xD8D8D8)); };
        m["rate_star_shadow"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float s = std::min(w, h) / 2.f;
            p.circle(w / 2.f, h / 2.f, s - 1, Pixmap::radial(w / 2.f, h / 2.f, s, hex(0xFFE27A, 0.75f), hex(0xFFB020, 0.0f)));
            return p;
        };
        m["tab_on"] = [](ArtFactory& a, int w, int h) { return PopupArt::tab(w, h, true, a.unit()); };
        m["tab_off"] = [](ArtFactory& a, int w, int h) { return PopupArt::tab(w, h, false, a.unit()); };
        m["stat_plate"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float r = h * 0.3f;
            p.roundRect(1, 1, w - 2.f, h - 2.f, r, Pixmap::vertical(0, float(h), hex(0x0E1A26, 0.75f), hex(0x172736, 0.75f)));
            p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 1.5f, hex(0x5C7088));
            return p;
        };
        m["name_field"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float r = h * 0.25f;
            p.roundRect(1, 1, w - 2.f, h - 2.f, r, Pixmap::vertical(0, float(h), hex(0xFFFFFF), hex(0xE9EDF2)));
            p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 2, hex(0xF2C14E));
            return p;
        };
        return m;
    }();
    return t;
}

}  // namespace

bool PopupArt::knows(const std::string& name) { return table().count(name) != 0; }

std::optional<Pixmap> PopupArt::paint(ArtFactory& art, const std::string& name, int w, int h) {
    auto it = table().find(name);
    if (it == table().end()) return std::nullopt;
    return it->second(art, w, h);
}

Pixmap PopupArt::wheelDisc(int w, int h) {
    static const uint32_t kColours[6] = {0xC0392B, 0xD9761E, 0x2E8B57, 0x138D90, 0x2463A8, 0x7D3C98};
    Pixmap p(w, h);
    const float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f - 1;
    for (int n = 0; n < 12; ++n) {
        const float from = 60 - 30.0f * n, to = 90 - 30.0f * n;
        const Color c = hex(kColours[n % 6]);
        p.polygon(wedge(cx, cy, r, from, to), Pixmap::radial(cx, cy, r, shade(c, 1.25f), shade(c, 0.85f)));
    }
    for (int n = 0; n < 12; ++n) {  // thin light lines on the sector edges
        Vec2 d = dir(30.0f * n);
        p.line({cx + d.x * r * 0.2f, cy + d.y * r * 0.2f}, {cx + d.x * r, cy + d.y * r}, std::max(1.5f, r * 0.012f),
               hex(0xFFF3C4, 0.85f));
    }
    p.strokeCircle(cx, cy, r * 0.2f, 2, hex(0xFFF3C4, 0.6f));
    return p;
}

Pixmap PopupArt::wheelRim(int w, int h) {
    Pixmap p(w, h);
    const float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f - 1;
    const float band = r * 0.075f;
    p.fillShape(Pixmap::subtract(Pixmap::circleSdf(cx, cy, r), Pixmap::circleSdf(cx, cy, r - band)),
                {0, 0, float(w), float(h)}, Pixmap::radial(cx, cy, r, hex(0xFFE08A), hex(0xB8860B)));
    p.strokeCircle(cx, cy, r - band, 2, hex(0x6B4A12));
    p.strokeCircle(cx, cy, r - 1, 2, hex(0x6B4A12));
    for (int n = 0; n < 12; ++n) {  // a peg on every sector edge
        Vec2 d = dir(30.0f * n);
        const float pr = r - band / 2;
        p.circle(cx + d.x * pr, cy + d.y * pr, band * 0.38f, hex(0xFFFFFF));
        p.strokeCircle(cx + d.x * pr, cy + d.y * pr, band * 0.38f, 1.2f, hex(0x8A6A20));
    }
    return p;
}

Pixmap PopupArt::wheelPointer(int w, int h) {
    Pixmap p(w, h);
    const float cx = w / 2.f;
    p.polygon({{cx - w * 0.42f, h * 0.1f}, {cx + w * 0.42f, h * 0.1f}, {cx, h - 2.f}}, hex(0x5A0E0E, 0.6f));
    p.polygon({{cx - w * 0.4f, h * 0.06f}, {cx + w * 0.4f, h * 0.06f}, {cx, h - 5.f}},
              Pixmap::vertical(0, float(h), hex(0xF25C4A), hex(0xA3211A)));
    p.circle(cx, h * 0.2f, w * 0.26f, Pixmap::radial(cx, h * 0.16f, w * 0.3f, hex(0xFFF3A0), hex(0xD4A017)));
    p.strokeCircle(cx, h * 0.2f, w * 0.26f, 2, hex(0x6B4A12));
    return p;
}

Pixmap PopupArt::wheelHub(int w, int h) {
    Pixmap p(w, h);
    const float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f - 1;
    p.circle(cx, cy + 2, r - 1, hex(0x000000, 0.35f));
    p.circle(cx, cy, r - 2, Pixmap::radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, hex(0xFFF3A0), hex(0xC88A10)));
    p.strokeCircle(cx, cy, r - 3, 2.5f, hex(0x6B4A12));
    starShape(p, cx, cy, r * 0.55f, r * 0.23f, [](float, float) { return hex(0xFFFFFF, 0.92f); });
    return p;
}

Pixmap PopupArt::wheelBlur(int w, int h) {
    Pixmap p(w, h);
    const float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f - 1;
    for (int ring = 0; ring < 5; ++ring) {
        const float rr = r * (0.35f + ring * 0.14f);
        p.strokeCircle(cx, cy, rr, r * 0.05f, hex(0xFFFFFF, 0.16f));
    }
    p.circle(cx, cy, r, hex(0xFFFFFF, 0.12f));
    return p;
}

Pixmap PopupArt::winSector(int w, int h) {
    // A 30° wedge with its apex at the bottom centre, reaching the top edge.
    Pixmap p(w, h);
    const float cx = w / 2.f, cy = float(h);
    const float r = std::min(float(h), (w / 2.f) / std::sin(15 * kDeg)) - 2;
    auto shape = wedge(cx, cy, r, 75, 105);
    p.polygon(shape, Pixmap::radial(cx, cy, r, hex(0xFFF6C0, 0.15f), hex(0xFFF6C0, 0.55f)));
    for (size_t i = 1; i + 1 < shape.size(); ++i) p.line(shape[i], shape[i + 1], 4, hex(0xFFE27A));
    p.line(shape.front(), shape[1], 4, hex(0xFFE27A));
    p.line(shape.front(), shape.back(), 4, hex(0xFFE27A));
    return p;
}

Pixmap PopupArt::arrow(int w, int h, bool up) {
    Pixmap p(w, h);
    const float s = std::min(w, h) / 100.f, cx = w / 2.f, cy = h / 2.f, k = up ? 1.f : -1.f;
    const Color c = hex(0xFFFFFF);
    p.polygon({{cx - 36 * s, cy + 4 * s * k}, {cx + 36 * s, cy + 4 * s * k}, {cx, cy - 38 * s * k}}, c);
    p.polygon({{cx - 14 * s, cy}, {cx + 14 * s, cy}, {cx + 14 * s, cy + 38 * s * k}, {cx - 14 * s, cy + 38 * s * k}}, c);
    return p;
}

Pixmap PopupArt::toggle(int w, int h, bool on) {
    Pixmap p(w, h);
    const float r = h / 2.f - 1;
    const Color track = on ? hex(0x2E9E4F) : hex(0x59626D);
    p.roundRect(1, 1, w - 2.f, h - 2.f, r, Pixmap::vertical(0, float(h), shade(track, 0.8f), shade(track, 1.15f)));
    p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 1.5f, shade(track, 0.55f));
    const float kx = on ? w - r - 1 : r + 1;
    p.circle(kx, h / 2.f + 1.5f, r - 4, hex(0x000000, 0.3f));
    p.circle(kx, h / 2.f, r - 4, Pixmap::radial(kx - 4, h / 2.f - 5, r * 1.4f, hex(0xFFFFFF), hex(0xCBD2DA)));
    return p;
}

Pixmap PopupArt::star(int w, int h, Color inner, Color outer) {
    Pixmap p(w, h);
    const float cx = w / 2.f, cy = h / 2.f + h * 0.03f, s = std::min(w, h) / 2.f - 1;
    starShape(p, cx, cy, s, s * 0.45f, Pixmap::radial(cx, cy - s * 0.3f, s * 1.2f, inner, outer));
    return p;
}

Pixmap PopupArt::tab(int w, int h, bool chosen, float u) {
    Pixmap p(w, h);
    const float r = h * 0.35f;
    // Its label is white: the chosen tab's amber is deep enough for it.
    const Color base = darkenedFor(chosen ? hex(0xE9A21F) : hex(0x34495E), hex(0xFFFFFF), kArtContrast, 1.2f);
    p.roundRect(u, u, w - 2 * u, h - 2 * u, r, Pixmap::vertical(0, float(h), shade(base, 1.2f), shade(base, 0.85f)));
    p.strokeRoundRect(1.5f * u, 1.5f * u, w - 3 * u, h - 3 * u, r, 2 * u, chosen ? hex(0xFFF1C4) : hex(0x5C7088));
    return p;
}

}  // namespace platform
