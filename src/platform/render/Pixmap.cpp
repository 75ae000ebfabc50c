#include "platform/render/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

uint32_t pack(Rgba c) { return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
Rgba unpack(uint32_t v) { return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)}; }

}  // namespace

Rgba toRgba(Color c) {
    auto q = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Color hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}

Color mix(Color a, Color b, float t) {
    return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t), engine::lerp(a.a, b.a, t)};
}

Color shade(Color c, float f) { return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a}; }

double relativeLuminance(Color c) {
    auto lin = [](float v) {
        // Each channel as the 8-bit value it is stored as.
        const double s = std::lround(clamp01(v) * 255.f) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrastRatio(Color a, Color b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color darkenedFor(Color base, Color ink, double ratio, float lightest) {
    for (float k = 1; k > 0.2f; k -= 0.02f) {
        const Color b = shade(base, k);
        if (contrastRatio(ink, shade(b, lightest)) >= ratio) return b;
    }
    return shade(base, 0.2f);
}

Pixmap::Pixmap(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)), px_(size_t(w_) * h_, 0) {}

Rgba Pixmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    return unpack(px_[size_t(y) * w_ + x]);
}

bool Pixmap::opaque() const {
    return std::all_of(px_.begin(), px_.end(), [](uint32_t v) { return (v >> 24) == 0xFF; });
}

void Pixmap::clear(Color c) { std::fill(px_.begin(), px_.end(), pack(toRgba(c))); }

void Pixmap::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float sa = clamp01(c.a * coverage);
    if (sa <= 0) return;
    uint32_t& dst = px_[size_t(y) * w_ + x];
    Rgba d = unpack(dst);
    float da = d.a / 255.f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](float s, uint8_t dv) { return (s * sa + dv / 255.f * da * (1 - sa)) / oa; };
    dst = pack(toRgba({ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), oa}));
}

void Pixmap::fillShape(const Sdf& sdf, Rect b, const Paint& paint) {
    int x0 = std::max(0, int(std::floor(b.x)) - 1), y0 = std::max(0, int(std::floor(b.y)) - 1);
    int x1 = std::min(w_ - 1, int(std::ceil(b.x + b.w)) + 1), y1 = std::min(h_ - 1, int(std::ceil(b.y + b.h)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float cov = clamp01(0.5f - sdf(px, py));
            if (cov > 0) blend(x, y, paint(px, py), cov);
        }
}

void Pixmap::fillShape(const Sdf& sdf, Rect b, Color c) {
    fillShape(sdf, b, [c](float, float) { return c; });
}

void Pixmap::strokeShape(const Sdf& sdf, Rect b, float width, Color c) {
    float hw = width / 2;
    Rect grown{b.x - hw, b.y - hw, b.w + width, b.h + width};
    fillShape([&sdf, hw](float x, float y) { return std::fabs(sdf(x, y)) - hw; }, grown, c);
}

void Pixmap::roundRect(float x, float y, float w, float h, float r, Color c) {
    fillShape(roundRectSdf(x, y, w, h, r), {x, y, w, h}, c);
}
void Pixmap::roundRect(float x, float y, float w, float h, float r, const Paint& paint) {
    fillShape(roundRectSdf(x, y, w, h, r), {x, y, w, h}, paint);
}
void Pixmap::strokeRoundRect(float x, float y, float w, float h, float r, float width, Color c) {
    strokeShape(roundRectSdf(x, y, w, h, r), {x, y, w, h}, width, c);
}
void Pixmap::circle(float cx, float cy, float r, Color c) { fillShape(circleSdf(cx, cy, r), {cx - r, cy - r, 2 * r, 2 * r}, c); }
void Pixmap::circle(float cx, float cy, float r, const Paint& p) {
    fillShape(circleSdf(cx, cy, r), {cx - r, cy - r, 2 * r, 2 * r}, p);
}
void Pixmap::strokeCircle(float cx, float cy, float r, float width, Color c) {
    strokeShape(circleSdf(cx, cy, r), {cx - r, cy - r, 2 * r, 2 * r}, width, c);
}
void Pixmap::ellipse(float cx, float cy, float rx, float ry, Color c) {
    fillShape(ellipseSdf(cx, cy, rx, ry), {cx - rx, cy - ry, 2 * rx, 2 * ry}, c);
}

static Rect boundsOf(const std::vector<Vec2>& pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto p : pts) { x0 = std::min(x0, p.x); y0 = std::min(y0, p.y); x1 = std::max(x1, p.x); y1 = std::max(y1, p.y); }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Pixmap::polygon(const std::vector<Vec2>& pts, Color c) { fillShape(polygonSdf(pts), boundsOf(pts), c); }
void Pixmap::polygon(const std::vector<Vec2>& pts, const Paint& p) { fillShape(polygonSdf(pts), boundsOf(pts), p); }

void Pixmap::line(Vec2 a, Vec2 b, float width, Color c) {
    float r = width / 2;
    Rect bb{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::fabs(a.x - b.x) + width, std::fabs(a.y - b.y) + width};
    fillShape(capsuleSdf(a, b, r), bb, c);
}

void Pixmap::draw(const Pixmap& src, int ox, int oy, Color tint, bool rotate180) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            int sx = rotate180 ? src.w_ - 1 - x : x, sy = rotate180 ? src.h_ - 1 - y : y;
            Rgba s = src.at(sx, sy);
            if (!s.a) continue;
            Color c{s.r / 255.f * tint.r, s.g / 255.f * tint.g, s.b / 255.f * tint.b, 1};
            blend(ox + x, oy + y, c, s.a / 255.f * tint.a);
        }
}

void Pixmap::drawMask(const std::vector<uint8_t>& mask, int mw, int mh, int ox, int oy, const Paint& paint) {
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            uint8_t m = mask[size_t(y) * mw + x];
            if (m) blend(ox + x, oy + y, paint(float(ox + x), float(oy + y)), m / 255.f);
        }
}

void Pixmap::clipTo(const Sdf& sdf) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float cov = clamp01(0.5f - sdf(x + 0.5f, y + 0.5f));
            uint32_t& v = px_[size_t(y) * w_ + x];
            Rgba c = unpack(v);
            c.a = uint8_t(std::lround(c.a * cov));
            v = pack(c);
        }
}

Pixmap::Sdf Pixmap::roundRectSdf(float x, float y, float w, float h, float r) {
    r = std::min({r, w / 2, h / 2});
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    return [=](float px, float py) {
        float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    };
}

Pixmap::Sdf Pixmap::circleSdf(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Pixmap::Sdf Pixmap::ellipseSdf(float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation: exact on the axes, close enough for art.
    float m = std::min(rx, ry);
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1) * m;
    };
}

Pixmap::Sdf Pixmap::polygonSdf(std::vector<Vec2> pts) {
    // Signed area decides the winding so that "inside" is negative either way.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    float sign = area >= 0 ? 1.f : -1.f;
    return [pts = std::move(pts), sign](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            if (len <= 0) continue;
            // Outward normal for a positive-area (clockwise on screen) polygon.
            float nx = ey / len * sign, ny = -ex / len * sign;
            d = std::max(d, (x - a.x) * nx + (y - a.y) * ny);
        }
        return d;
    };
}

Pixmap::Sdf Pixmap::capsuleSdf(Vec2 a, Vec2 b, float r) {
    return [=](float x, float y) {
        float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
        float den = bx * bx + by * by;
        float t = den > 0 ? std::clamp((px * bx + py * by) / den, 0.f, 1.f) : 0.f;
        return std::hypot(px - bx * t, py - by * t) - r;
    };
}

Pixmap::Sdf Pixmap::unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Pixmap::Sdf Pixmap::subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Pixmap::Paint Pixmap::vertical(float y0, float y1, Color top, Color bottom) {
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / std::max(1e-3f, y1 - y0))); };
}

Pixmap::Paint Pixmap::radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) { return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

Pixmap tintPaper(const Pixmap& p, engine::Color tint) {
    Pixmap out = p;
    for (uint32_t& v : out.pixels()) {
        float r = float((v >> 16) & 0xFF) / 255.f, g = float((v >> 8) & 0xFF) / 255.f, b = float(v & 0xFF) / 255.f;
        float hi = std::max({r, g, b}), lo = std::min({r, g, b});
        float saturation = hi > 0 ? (hi - lo) / hi : 0;
        // Paper: bright and grey. Ink: saturated (red pips) or dark (black pips, where a tint shows nothing).
        float w = std::clamp(1 - saturation * 2.5f, 0.f, 1.f) * hi * hi;
        auto ch = [&](float c, float t) { return uint32_t(std::lround(std::clamp(c * (1 - w + w * t), 0.f, 1.f) * 255)); };
        v = (v & 0xFF000000u) | (ch(r, tint.r) << 16) | (ch(g, tint.g) << 8) | ch(b, tint.b);
    }
    return out;
}

}  // namespace platform
