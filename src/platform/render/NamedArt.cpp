#include "platform/render/NamedArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/render/ArtFactory.h"
#include "platform/render/PopupArt.h"

namespace platform {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
const Color kGold = hex(0xF2C14E);

using Painter = std::function<Pixmap(ArtFactory&, int, int)>;

// A dark rounded groove with a thin rim: the bed of progress bars and sliders.
Pixmap track(int w, int h, float alpha) {
    Pixmap p(w, h);
    p.roundRect(0.5f, 0.5f, w - 1.f, h - 1.f, h / 2.f, hex(0x0B141D, alpha));
    p.strokeRoundRect(1, 1, w - 2.f, h - 2.f, h / 2.f, 1.5f, hex(0x4A5D72));
    return p;
}

const std::map<std::string, Painter>& table() {
    static const std::map<std::string, Painter> t = [] {
        std::map<std::string, Painter> m;
        m["splash_bg"] = [](ArtFactory&, int w, int h) { return NamedArt::backdrop(w, h, false); };
        m["lobby_bg"] = [](ArtFactory&, int w, int h) { return NamedArt::backdrop(w, h, true); };
        m["splash_logo"] = [](ArtFactory& a, int w, int h) { return NamedArt::titlePlate(a, w, h); };
        m["preloader_ring"] = [](ArtFactory&, int w, int h) { return NamedArt::ring(w, h); };
        m["lobby_header"] = [](ArtFactory& a, int w, int h) { return NamedArt::bar(w, h, hex(0x1F3347, 0.96f), hex(0x12202E, 0.96f), kGold, a.unit()); };
        m["lobby_footer"] = [](ArtFactory& a, int w, int h) { return NamedArt::bar(w, h, hex(0x12202E, 0.96f), hex(0x0B141D, 0.96f), kGold, a.unit()); };
        m["avatar_frame"] = [](ArtFactory& a, int w, int h) { return NamedArt::frameRing(w, h, a.unit()); };
        m["chip_icon"] = [](ArtFactory& a, int w, int h) { return a.chip(w, h, hex(0xC62828)); };
        m["chip_counter_bg"] = [](ArtFactory& a, int w, int h) {
            Pixmap p(w, h);
            const float r = h / 2.f, u = a.unit();
            p.roundRect(u, u, w - 2 * u, h - 2 * u, r, Pixmap::vertical(0, float(h), hex(0x0B141D, 0.85f), hex(0x1B2A3A, 0.85f)));
            p.strokeRoundRect(1.5f * u, 1.5f * u, w - 3 * u, h - 3 * u, r, 1.5f * u, hex(0xB8892A));
            return p;
        };
        m["level_star"] = [](ArtFactory& a, int w, int h) { return a.icon("star", w, h); };
        m["bar_bg"] = [](ArtFactory&, int w, int h) { return track(w, h, 0.9f); };
        m["bar_fill"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            p.roundRect(2, 2, w - 4.f, h - 4.f, (h - 4) / 2.f, Pixmap::vertical(2, h - 2.f, hex(0x9BE86A), hex(0x2E9E4F)));
            p.roundRect(5, 3, w - 10.f, (h - 4) * 0.35f, h / 4.f, hex(0xFFFFFF, 0.3f));
            return p;
        };
        m["badge_red"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float s = std::min(w, h) / 2.f;
            p.circle(w / 2.f, h / 2.f, s - 0.5f, hex(0xFFFFFF));
            p.circle(w / 2.f, h / 2.f, s - 2.5f, Pixmap::vertical(0, float(h), hex(0xF0524A), hex(0xB81E24)));
            return p;
        };
        m["play_classic"] = [](ArtFactory& a, int w, int h) { return NamedArt::playTile(a, w, h, 0); };
        m["play_noknock"] = [](ArtFactory& a, int w, int h) { return NamedArt::playTile(a, w, h, 1); };
        m["play_tables"] = [](ArtFactory& a, int w, int h) { return NamedArt::playTile(a, w, h, 2); };
        m["play_private"] = [](ArtFactory& a, int w, int h) { return NamedArt::playTile(a, w, h, 3); };
        m["play_hilo"] = [](ArtFactory& a, int w, int h) { return NamedArt::playTile(a, w, h, 4); };
        for (const char* g : {"settings", "rules", "leaderboard", "share", "rate", "moregames", "quest", "achievement",
                              "profile", "freechips"})
            m[std::string("icon_") + g] = [g = std::string(g)](ArtFactory& a, int w, int h) { return NamedArt::roundIcon(a, g, w, h); };
        m["bonus_button"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x2F7BD0)); };
        m["bonus_ready"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0xE9A21F)); };
        m["bonus_shine"] = [](ArtFactory&, int w, int h) { return NamedArt::shine(w, h); };
        m["coin"] = [](ArtFactory& a, int w, int h) { return a.coin(w, h); };
        m["popup_panel"] = [](ArtFactory& a, int w, int h) { return a.panel(w, h, hex(0x2E4258), hex(0x1A2634), kGold); };
        m[NamedArt::kTitleRibbon] = [](ArtFactory& a, int w, int h) {
            Pixmap p(w, h);
            const float u = a.unit();
            float t = h * 0.22f;
            // A ribbon: a band with notched tails.
            p.polygon({{0, t}, {w * 0.1f, t}, {w * 0.1f, h - 2 * u}, {0, h - 2 * u}, {w * 0.05f, h * 0.6f}}, hex(0x9C2A1E));
            p.polygon({{w * 0.9f, t}, {float(w), t}, {w * 0.95f, h * 0.6f}, {float(w), h - 2 * u}, {w * 0.9f, h - 2 * u}}, hex(0x9C2A1E));
            p.roundRect(w * 0.06f, 2 * u, w * 0.88f, h - t - 2 * u, 6 * u,
                        Pixmap::vertical(2 * u, h - t, darkenedFor(hex(0xE8553F), hex(0xFFFFFF), kArtContrast), hex(0xB7321F)));
            p.strokeRoundRect(w * 0.06f, 2 * u, w * 0.88f, h - t - 2 * u, 6 * u, 2 * u, hex(0xF6C46A));
            return p;
        };
        m["button_green"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x2E9E4F)); };
        m["button_red"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0xD9452B)); };
        m["button_blue"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x2F7BD0)); };
        m["button_close"] = [](ArtFactory& a, int w, int h) { return a.icon("close", w, h); };
        m["tick_box"] = [](ArtFactory&, int w, int h) { return NamedArt::tickBox(w, h); };
        m["tick_mark"] = [](ArtFactory&, int w, int h) { return NamedArt::tickMark(w, h); };
        m["table_row"] = [](ArtFactory& a, int w, int h) { return a.panel(w, h, hex(0x2A4A3A, 0.95f), hex(0x173024, 0.95f), hex(0x6FAF7F)); };
        m["slider_track"] = [](ArtFactory&, int w, int h) { return track(w, h, 0.92f); };
        m["slider_fill"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            p.roundRect(2, 2, w - 4.f, h - 4.f, (h - 4) / 2.f, Pixmap::vertical(2, h - 2.f, hex(0xFFE08A), hex(0xE09A1A)));
            return p;
        };
        m["slider_knob"] = [](ArtFactory& a, int w, int h) { return *a.paint("@knob", w, h); };
        // Table.
        m["table_bg"] = [](ArtFactory& a, int w, int h) { return a.felt(w, h); };
        m["seat_turn_glow"] = [](ArtFactory&, int w, int h) { return NamedArt::glowRing(w, h, hex(0x7CFC9A)); };
        m["discard_area"] = [](ArtFactory&, int w, int h) { return NamedArt::dropArea(w, h); };
        m["deck_slot"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float r = w * 0.08f;
            p.roundRect(1, 1, w - 2.f, h - 2.f, r, hex(0x000000, 0.14f));
            p.strokeRoundRect(2, 2, w - 4.f, h - 4.f, r, 2, hex(0xFFFFFF, 0.35f));
            return p;
        };
        m["pot_chips"] = [](ArtFactory&, int w, int h) { return NamedArt::chipStack(w, h); };
        m["boot_chip"] = [](ArtFactory& a, int w, int h) { return a.chip(w, h, hex(0xC62828)); };
        m["bonus_coin"] = [](ArtFactory& a, int w, int h) { return a.coin(w, h); };
        m["hint_arrow"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float s = std::min(w, h) / 100.f, cx = w / 2.f;
            p.polygon({{cx - 16 * s, 6 * s}, {cx + 16 * s, 6 * s}, {cx + 16 * s, 48 * s}, {cx - 16 * s, 48 * s}}, hex(0xFFD54A));
            p.polygon({{cx - 40 * s, 44 * s}, {cx + 40 * s, 44 * s}, {cx, 94 * s}}, hex(0xFFD54A));
            p.line({cx - 10 * s, 10 * s}, {cx - 10 * s, 44 * s}, 5 * s, hex(0xFFF3B0));
            return p;
        };
        m["spread_hint"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            p.roundRect(1, 1, w - 2.f, h - 2.f, h / 2.f, Pixmap::vertical(0, float(h), hex(0x3A7D44, 0.92f), hex(0x1F5A2C, 0.92f)));
            p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, h / 2.f, 2, hex(0xBFF5A0));
            return p;
        };
        m["countdown"] = [](ArtFactory&, int w, int h) {
            Pixmap p(w, h);
            float s = std::min(w, h) / 2.f, cx = w / 2.f, cy = h / 2.f;
            p.circle(cx, cy, s - 1, Pixmap::radial(cx, cy - s * 0.3f, s * 1.3f, hex(0x2E4A66, 0.95f), hex(0x0E1823, 0.95f)));
            p.strokeCircle(cx, cy, s - 4, 5, kGold);
            p.strokeCircle(cx, cy, s - 12, 1.5f, hex(0xFFFFFF, 0.4f));
            return p;
        };
        m["deadwood_bg"] = [](ArtFactory& a, int w, int h) { return NamedArt::plate(w, h, hex(0x10202C, 0.88f), kGold, a.unit()); };
        m["mode_plate"] = [](ArtFactory& a, int w, int h) { return NamedArt::plate(w, h, hex(0x3A2A10, 0.85f), hex(0xE8C26A), a.unit()); };
        m["figure_plate"] = m["mode_plate"];
        m["button_knock"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0xD9552B)); };
        m["button_sort"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x2F7BD0)); };
        m["button_back"] = [](ArtFactory& a, int w, int h) { return NamedArt::roundIcon(a, "back", w, h); };
        m["button_help"] = [](ArtFactory& a, int w, int h) { return NamedArt::roundIcon(a, "help", w, h); };
        m["button_leaderboard"] = [](ArtFactory& a, int w, int h) { return NamedArt::roundIcon(a, "leaderboard", w, h); };
        // Result screen.
        m["win_dim"] = [](ArtFactory&, int, int) {
            Pixmap p(4, 4);  // one flat colour: stretched to whatever it covers
            p.clear(hex(0x050A10, 0.72f));
            return p;
        };
        m["win_panel"] = [](ArtFactory& a, int w, int h) { return a.panel(w, h, hex(0x2E4258, 0.97f), hex(0x172230, 0.97f), kGold); };
        m["win_title_won"] = [](ArtFactory& a, int w, int h) { return NamedArt::titleRibbon(a, "YOU WON!", w, h, hex(0xE9A21F)); };
        m["win_title_lost"] = [](ArtFactory& a, int w, int h) { return NamedArt::titleRibbon(a, "HAND OVER", w, h, hex(0x5C6F86)); };
        m["win_row"] = [](ArtFactory& a, int w, int h) { return a.panel(w, h, hex(0x34495E, 0.9f), hex(0x22313F, 0.9f), hex(0x6D8199)); };
        m["badge_tonk"] = [](ArtFactory& a, int w, int h) { return NamedArt::pillBadge(a, "TONK", w, h, hex(0xE2361E)); };
        m["badge_knock"] = [](ArtFactory& a, int w, int h) { return NamedArt::pillBadge(a, "KNOCK", w, h, hex(0xE8862A)); };
        m["button_continue"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x2F7BD0)); };
        m["button_play"] = [](ArtFactory& a, int w, int h) { return a.button(w, h, hex(0x2E9E4F)); };
        return m;
    }();
    return t;
}

}  // namespace

bool NamedArt::knows(const std::string& name) { return table().count(name) != 0 || PopupArt::knows(name); }

std::optional<Pixmap> NamedArt::paint(ArtFactory& art, const std::string& name, int w, int h) {
    auto it = table().find(name);
    if (it == table().end()) return PopupArt::paint(art, name, w, h);
    return it->second(art, w, h);
}

Pixmap NamedArt::backdrop(int w, int h, bool lobby) {
    Pixmap p(w, h);
    Color inner = lobby ? hex(0x1F5C6E) : hex(0x2A2F6E), outer = lobby ? hex(0x0A1F2B) : hex(0x0D0F2A);
    float cx = w / 2.f, cy = h * 0.42f, r = std::hypot(w * 0.6f, h * 0.7f);
    auto& px = p.pixels();
    // The gradient is symmetric about the centre column (cx = w / 2): column x and column w - x
    // lie equally far from it, so the right half copies the left half's pixels.
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            if (2 * x > w) {
                row[x] = row[w - x];
                continue;
            }
            float t = std::clamp(std::hypot(x - cx, y - cy) / r, 0.f, 1.f);
            Rgba q = toRgba(mix(inner, outer, t));
            row[x] = 0xFF000000u | (uint32_t(q.r) << 16) | (uint32_t(q.g) << 8) | q.b;
        }
    }
    // A faint scatter of suit symbols, like a printed card-room wallpaper.
    float step = std::max(60.f, w / 12.f);
    int k = 0;
    for (float y = step * 0.5f; y < h + step; y += step * 0.85f, ++k)
        for (float x = (k % 2) * step * 0.5f; x < w + step; x += step) {
            int suit = (int(x / step) + k) % 4;
            ArtFactory::suitPip(p, suit, x, y, step * 0.32f, hex(0xFFFFFF, 0.045f), false);
        }
    return p;
}

Pixmap NamedArt::titlePlate(ArtFactory& art, int w, int h) {
    Pixmap p(w, h);
    // Three fanned cards behind the name.
    float cx = w / 2.f, cy = h * 0.42f, cw = h * 0.34f, ch = h * 0.48f;
    for (int i = -1; i <= 1; ++i) {
        float a = i * 0.28f;
        float ox = cx + i * cw * 0.55f, oy = cy - h * 0.08f + std::fabs(float(i)) * h * 0.04f;
        auto corner = [&](float dx, float dy) {
            return Vec2{ox + dx * std::cos(a) - dy * std::sin(a), oy + dx * std::sin(a) + dy * std::cos(a)};
        };
        p.polygon({corner(-cw / 2, -ch / 2), corner(cw / 2, -ch / 2), corner(cw / 2, ch / 2), corner(-cw / 2, ch / 2)}, hex(0xFFFFFF, 0.95f));
        Vec2 c = corner(0, 0);
        ArtFactory::suitPip(p, i + 1, c.x, c.y, cw * 0.5f, ArtFactory::suitColor(i + 1));
    }
    int px = int(h * 0.5f);
    art.text(p, "TONK", cx, h * 0.66f, px, true, Pixmap::vertical(h * 0.45f, h * 0.9f, hex(0xFFF3A0), hex(0xE0961A)), hex(0x3A1E08),
             std::max(2, px / 12));
    return p;
}

Pixmap NamedArt::ring(int w, int h) {
    Pixmap p(w, h);
    float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) * 0.4f, t = std::min(w, h) * 0.1f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::fabs(std::hypot(dx, dy) - r) - t / 2;
            float cov = std::clamp(0.5f - d, 0.f, 1.f);
            if (cov <= 0) continue;
            float ang = std::atan2(dy, dx) / (2 * kPi) + 0.5f;  // 0..1 around: a comet-tail fade
            p.blend(x, y, mix(hex(0xFFFFFF, 0.05f), kGold, ang), cov);
        }
    return p;
}

Pixmap NamedArt::bar(int w, int h, Color top, Color bottom, Color border, float u) {
    Pixmap p(w, h);
    p.fillShape([](float, float) { return -1.f; }, {0, 0, float(w), float(h)}, Pixmap::vertical(0, float(h), top, bottom));
    p.line({0, u}, {float(w), u}, 2 * u, border.withAlpha(0.8f));
    p.line({0, h - u}, {float(w), h - u}, 2 * u, border.withAlpha(0.8f));
    return p;
}

Pixmap NamedArt::frameRing(int w, int h, float u) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 2.f;
    p.strokeCircle(w / 2.f, h / 2.f, s - 3 * u, 5 * u, kGold);
    p.strokeCircle(w / 2.f, h / 2.f, s - 5.5f * u, 1.2f * u, hex(0x7A4E0A));
    return p;
}

Pixmap NamedArt::playTile(ArtFactory& art, int w, int h, int variant) {
    static const uint32_t tops[] = {0x3FA05A, 0xD9652B, 0x2F7BD0, 0x8C4FD6, 0xE0A21F};
    Color base = hex(tops[variant % 5]);
    Pixmap p = art.panel(w, h, shade(base, 1.1f), shade(base, 0.55f), hex(0xFFE7A0));
    float cx = w / 2.f, cy = h * 0.4f, cw = std::min(w * 0.3f, h * 0.26f), ch = cw * 1.4f;
    if (variant == 4) {  // higher or lower: one card between two arrows
        Pixmap c = art.cardFace({0, 1}, int(cw), int(ch));
        p.draw(c, int(cx - cw / 2), int(cy - ch / 2));
        p.polygon({{cx + cw * 0.75f, cy - ch * 0.05f}, {cx + cw * 1.35f, cy - ch * 0.05f}, {cx + cw * 1.05f, cy - ch * 0.45f}}, hex(0x9BE86A));
        p.polygon({{cx - cw * 1.35f, cy + ch * 0.05f}, {cx - cw * 0.75f, cy + ch * 0.05f}, {cx - cw * 1.05f, cy + ch * 0.45f}}, hex(0xF0524A));
        return p;
    }
    // A fan of three cards.
    static const CardFaceName fans[4][3] = {{{1, 1}, {0, 13}, {2, 12}}, {{3, 7}, {3, 8}, {3, 9}}, {{0, 5}, {1, 5}, {2, 5}}, {{2, 1}, {1, 11}, {0, 10}}};
    for (int i = 0; i < 3; ++i) {
        Pixmap c = art.cardFace(fans[variant % 4][i], int(cw), int(ch));
        int ox = int(cx - cw / 2 + (i - 1) * cw * 0.55f), oy = int(cy - ch / 2 + (i == 1 ? -ch * 0.06f : 0));
        p.draw(c, ox + 3, oy + 4, hex(0x000000, 0.3f));
        p.draw(c, ox, oy);
    }
    return p;
}

Pixmap NamedArt::roundIcon(ArtFactory& art, const std::string& g, int w, int h) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 100.f, cx = w / 2.f, cy = h / 2.f;
    Color base = g == "freechips" || g == "achievement" || g == "quest" ? hex(0xE09A1A) : hex(0x2F6FB8);
    p.circle(cx, cy + 2 * s, 47 * s, shade(base, 0.5f));
    p.circle(cx, cy, 46 * s, Pixmap::vertical(cy - 46 * s, cy + 46 * s, shade(base, 1.3f), shade(base, 0.85f)));
    p.strokeCircle(cx, cy, 45 * s, 2.5f * s, hex(0xFFFFFF, 0.75f));
    Color white = hex(0xFFFFFF);
    if (g == "settings") {
        Pixmap::Sdf gear = Pixmap::circleSdf(cx, cy, 22 * s);
        for (int i = 0; i < 8; ++i) {
            float a = i * kPi / 4, ca = std::cos(a), sa = std::sin(a);
            auto pt = [&](float r, float t) { return Vec2{cx + ca * r - sa * t, cy + sa * r + ca * t}; };
            gear = Pixmap::unite(std::move(gear), Pixmap::polygonSdf({pt(16 * s, -6 * s), pt(31 * s, -5 * s), pt(31 * s, 5 * s), pt(16 * s, 6 * s)}));
        }
        gear = Pixmap::subtract(std::move(gear), Pixmap::circleSdf(cx, cy, 9 * s));
        p.fillShape(gear, {cx - 32 * s, cy - 32 * s, 64 * s, 64 * s}, white);
    } else if (g == "back") {
        p.polygon({{cx - 26 * s, cy}, {cx - 2 * s, cy - 22 * s}, {cx - 2 * s, cy + 22 * s}}, white);
        p.roundRect(cx - 6 * s, cy - 8 * s, 32 * s, 16 * s, 3 * s, white);
    } else if (g == "help") {
        art.text(p, "?", cx, cy, int(58 * s), true, [white](float, float) { return white; });
    } else if (g == "rules") {
        p.roundRect(cx - 26 * s, cy - 22 * s, 25 * s, 44 * s, 3 * s, white);
        p.roundRect(cx + 1 * s, cy - 22 * s, 25 * s, 44 * s, 3 * s, white);
        for (int i = 0; i < 4; ++i) {
            p.line({cx - 21 * s, cy - 12 * s + i * 9 * s}, {cx - 6 * s, cy - 12 * s + i * 9 * s}, 2.5f * s, shade(base, 0.8f));
            p.line({cx + 6 * s, cy - 12 * s + i * 9 * s}, {cx + 21 * s, cy - 12 * s + i * 9 * s}, 2.5f * s, shade(base, 0.8f));
        }
    } else if (g == "leaderboard") {
        p.roundRect(cx - 27 * s, cy - 2 * s, 16 * s, 26 * s, 2 * s, white);
        p.roundRect(cx - 8 * s, cy - 22 * s, 16 * s, 46 * s, 2 * s, white);
        p.roundRect(cx + 11 * s, cy + 6 * s, 16 * s, 18 * s, 2 * s, white);
    } else if (g == "share") {
        Vec2 a{cx + 16 * s, cy - 18 * s}, b{cx - 16 * s, cy}, c{cx + 16 * s, cy + 18 * s};
        p.line(a, b, 4 * s, white);
        p.line(b, c, 4 * s, white);
        for (Vec2 v : {a, b, c}) p.circle(v.x, v.y, 9 * s, white);
    } else if (g == "rate") {
        Pixmap st = art.icon("star", int(60 * s), int(60 * s));
        p.draw(st, int(cx - 30 * s), int(cy - 31 * s));
    } else if (g == "moregames") {
        for (int i = 0; i < 4; ++i) p.roundRect(cx - 24 * s + (i % 2) * 26 * s, cy - 24 * s + (i / 2) * 26 * s, 22 * s, 22 * s, 5 * s, white);
    } else if (g == "quest") {
        p.roundRect(cx - 20 * s, cy - 26 * s, 40 * s, 52 * s, 5 * s, white);
        for (int i = 0; i < 3; ++i) {
            float y = cy - 13 * s + i * 13 * s;
            p.line({cx - 12 * s, y}, {cx - 8 * s, y + 4 * s}, 3 * s, hex(0x2E9E4F));
            p.line({cx - 8 * s, y + 4 * s}, {cx - 2 * s, y - 4 * s}, 3 * s, hex(0x2E9E4F));
            p.line({cx + 3 * s, y}, {cx + 13 * s, y}, 3 * s, shade(base, 0.7f));
        }
    } else if (g == "achievement") {
        p.polygon({{cx - 20 * s, cy - 24 * s}, {cx + 20 * s, cy - 24 * s}, {cx + 14 * s, cy + 2 * s}, {cx - 14 * s, cy + 2 * s}}, white);
        p.ellipse(cx, cy + 2 * s, 14 * s, 10 * s, white);
        p.strokeCircle(cx - 21 * s, cy - 12 * s, 8 * s, 4 * s, white);
        p.strokeCircle(cx + 21 * s, cy - 12 * s, 8 * s, 4 * s, white);
        p.roundRect(cx - 4 * s, cy + 8 * s, 8 * s, 12 * s, 1, white);
        p.roundRect(cx - 14 * s, cy + 19 * s, 28 * s, 7 * s, 2 * s, white);
    } else if (g == "profile") {
        p.circle(cx, cy - 10 * s, 13 * s, white);
        p.fillShape(Pixmap::subtract(Pixmap::ellipseSdf(cx, cy + 26 * s, 26 * s, 20 * s), Pixmap::circleSdf(cx, cy + 60 * s, 14 * s)),
                    {cx - 27 * s, cy + 5 * s, 54 * s, 24 * s}, white);
    } else if (g == "freechips") {
        Pixmap c = art.chip(int(56 * s), int(56 * s), hex(0xC62828));
        p.draw(c, int(cx - 28 * s), int(cy - 28 * s));
        p.circle(cx + 24 * s, cy - 24 * s, 13 * s, hex(0x2E9E4F));
        p.line({cx + 17 * s, cy - 24 * s}, {cx + 31 * s, cy - 24 * s}, 4 * s, white);
        p.line({cx + 24 * s, cy - 31 * s}, {cx + 24 * s, cy - 17 * s}, 4 * s, white);
    }
    return p;
}

Pixmap NamedArt::shine(int w, int h) {
    Pixmap p(w, h);
    float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy) / r;
            if (d >= 1) continue;
            float a = std::atan2(dy, dx);
            float ray = std::pow(0.5f + 0.5f * std::cos(a * 12), 3.f);
            float fade = (1 - d) * (1 - d);
            p.blend(x, y, hex(0xFFF2B0), std::clamp(fade * (0.25f + 0.75f * ray), 0.f, 1.f) * 0.8f);
        }
    return p;
}

Pixmap NamedArt::glowRing(int w, int h, Color c) {
    Pixmap p(w, h);
    float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) * 0.42f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            float a = std::exp(-d * d / (2 * 5.f * 5.f));
            if (a > 0.01f) p.blend(x, y, c, a);
        }
    p.strokeCircle(cx, cy, r, 2.5f, mix(c, hex(0xFFFFFF), 0.5f));
    return p;
}

Pixmap NamedArt::dropArea(int w, int h) {
    Pixmap p(w, h);
    float r = std::min(18.f, h * 0.15f);
    p.roundRect(1, 1, w - 2.f, h - 2.f, r, hex(0x000000, 0.16f));
    // Dashed outline: the stroke is kept on alternate stretches along x and y.
    Pixmap edge(w, h);
    edge.strokeRoundRect(3, 3, w - 6.f, h - 6.f, r, 2.5f, hex(0xFFFFFF, 0.45f));
    auto& px = edge.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((x / 12) + (y / 12)) % 2) px[size_t(y) * w + x] = 0;
    p.draw(edge, 0, 0);
    return p;
}

Pixmap NamedArt::chipStack(int w, int h) {
    Pixmap p(w, h);
    float cx = w / 2.f, rx = w * 0.34f, ry = rx * 0.42f;
    const uint32_t cols[] = {0xC62828, 0x1565C0, 0xC62828, 0x2E7D32, 0xC62828};
    for (int i = 0; i < 5; ++i) {
        float cy = h * 0.78f - i * ry * 0.75f;
        p.ellipse(cx, cy + ry * 0.35f, rx, ry, shade(hex(cols[i]), 0.55f));
        p.ellipse(cx, cy, rx, ry, hex(cols[i]));
        p.strokeShape(Pixmap::ellipseSdf(cx, cy, rx * 0.62f, ry * 0.62f), {cx - rx, cy - ry, 2 * rx, 2 * ry}, 1.2f, hex(0xFFFFFF, 0.85f));
    }
    return p;
}

Pixmap NamedArt::plate(int w, int h, Color fill, Color border, float u) {
    Pixmap p(w, h);
    float r = h / 2.f;
    p.roundRect(u, u, w - 2 * u, h - 2 * u, r, Pixmap::vertical(0, float(h), shade(fill, 1.3f), fill));
    p.strokeRoundRect(1.5f * u, 1.5f * u, w - 3 * u, h - 3 * u, r, 1.5f * u, border);
    return p;
}

Pixmap NamedArt::titleRibbon(ArtFactory& art, const std::string& text, int w, int h, Color base) {
    Pixmap p(w, h);
    base = darkenedFor(base, hex(0xFFFFFF), kArtContrast, 1.15f);  // the white title reads on it
    float t = h * 0.18f;
    p.polygon({{0, t}, {w * 0.12f, t}, {w * 0.12f, float(h)}, {0, float(h)}, {w * 0.06f, h * 0.6f}}, shade(base, 0.6f));
    p.polygon({{w * 0.88f, t}, {float(w), t}, {w * 0.94f, h * 0.6f}, {float(w), float(h)}, {w * 0.88f, float(h)}}, shade(base, 0.6f));
    p.roundRect(w * 0.07f, 0, w * 0.86f, h - t, 8, Pixmap::vertical(0, h - t, shade(base, 1.25f), shade(base, 0.85f)));
    p.strokeRoundRect(w * 0.07f, 1, w * 0.86f, h - t - 2, 8, 2, hex(0xFFF0C0, 0.9f));
    int px = int((h - t) * 0.55f);
    art.text(p, text, w / 2.f, (h - t) / 2.f, px, true, [](float, float) { return hex(0xFFFFFF); }, hex(0x000000, 0.45f),
             std::max(1, px / 14));
    return p;
}

Pixmap NamedArt::pillBadge(ArtFactory& art, const std::string& text, int w, int h, Color base) {
    Pixmap p(w, h);
    base = darkenedFor(base, hex(0xFFFFFF), kArtContrast, 1.1f);  // the white word reads on it
    float r = h / 2.f;
    p.roundRect(1, 1, w - 2.f, h - 2.f, r, Pixmap::vertical(0, float(h), shade(base, 1.25f), shade(base, 0.8f)));
    p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 1.5f, hex(0xFFFFFF, 0.8f));
    int px = int(h * 0.5f);
    art.text(p, text, w / 2.f, h / 2.f, px, true, [](float, float) { return hex(0xFFFFFF); });
    return p;
}

Pixmap NamedArt::tickBox(int w, int h) {
    Pixmap p(w, h);
    float r = std::min(w, h) * 0.22f;
    p.roundRect(1, 1, w - 2.f, h - 2.f, r, Pixmap::vertical(0, float(h), hex(0xFFFFFF), hex(0xDDE3EA)));
    p.strokeRoundRect(1.5f, 1.5f, w - 3.f, h - 3.f, r, 2, hex(0x5C7088));
    return p;
}

Pixmap NamedArt::tickMark(int w, int h) {
    Pixmap p(w, h);
    float s = std::min(w, h) / 100.f;
    p.line({18 * s, 52 * s}, {42 * s, 76 * s}, 16 * s, hex(0x2E9E4F));
    p.line({42 * s, 76 * s}, {84 * s, 24 * s}, 16 * s, hex(0x2E9E4F));
    return p;
}

}  // namespace platform
