#pragma once
// A software RGBA picture with anti-aliased vector drawing, used to generate all art at start-up.
//
// Coordinates are pixels, origin at the top-left, y down. Shapes are drawn from signed distance
// functions, so every edge is anti-aliased without supersampling.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace platform {

// Straight-alpha colour with 8-bit channels, as stored in a Pixmap.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Converts an engine colour (0..1 floats) to 8-bit channels.
Rgba toRgba(engine::Color c);
// A colour from 0xRRGGBB and an alpha.
engine::Color hex(uint32_t rgb, float alpha = 1.0f);
// Mixes two colours (t = 0 → a, t = 1 → b).
engine::Color mix(engine::Color a, engine::Color b, float t);
// Scales the colour's brightness (alpha kept).
engine::Color shade(engine::Color c, float factor);

// Relative luminance (0 black .. 1 white) of a colour and the contrast ratio of two colours (1 : 1
// to 21 : 1), as the web's accessibility guidelines define them; alpha is not looked at.
double relativeLuminance(engine::Color c);
double contrastRatio(engine::Color a, engine::Color b);
// The darkest point under a light label of a face painted from `base` is `base` shaded by
// `lightest` (a gradient's top, a highlight folded in); the returned base is `base` darkened, hue
// kept, just enough that `ink` there reaches `ratio`. A base already dark enough is returned as is.
engine::Color darkenedFor(engine::Color base, engine::Color ink, double ratio, float lightest = 1.f);
// The contrast every text the player reads has at least, and the small margin art aims above it.
inline constexpr double kReadableContrast = 4.5, kArtContrast = 4.7;

class Pixmap;
// Tints the paper of a picture and leaves its ink: light, unsaturated pixels take the tint fully,
// coloured and dark ones keep their colour. A selection tint over a card face thus leaves red ranks
// red where a plain multiply would turn them brown.
Pixmap tintPaper(const Pixmap& p, engine::Color tint);

class Pixmap {
public:
    // Colour of a point: lets a shape be filled with a gradient or a pattern.
    using Paint = std::function<engine::Color(float x, float y)>;
    // Signed distance of a point to a shape's edge: negative inside.
    using Sdf = std::function<float(float x, float y)>;

    Pixmap() = default;
    Pixmap(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    // Pixels as 0xAARRGGBB words, row by row (the layout of an ARGB8888 surface).
    const std::vector<uint32_t>& pixels() const { return px_; }
    std::vector<uint32_t>& pixels() { return px_; }
    Rgba at(int x, int y) const;
    // True when every pixel is fully opaque.
    bool opaque() const;

    void clear(engine::Color c = engine::Color::clear());
    // Composites a colour over one pixel with the given coverage (0..1).
    void blend(int x, int y, engine::Color c, float coverage);

    // --- shapes (a Paint variant fills with a gradient or pattern) ---------------------
    void fillShape(const Sdf& sdf, engine::Rect bounds, const Paint& paint);
    void fillShape(const Sdf& sdf, engine::Rect bounds, engine::Color c);
    // Outline of a shape, `width` pixels wide, centred on its edge.
    void strokeShape(const Sdf& sdf, engine::Rect bounds, float width, engine::Color c);

    void roundRect(float x, float y, float w, float h, float r, engine::Color c);
    void roundRect(float x, float y, float w, float h, float r, const Paint& paint);
    void strokeRoundRect(float x, float y, float w, float h, float r, float width, engine::Color c);
    void circle(float cx, float cy, float r, engine::Color c);
    void circle(float cx, float cy, float r, const Paint& paint);
    void strokeCircle(float cx, float cy, float r, float width, engine::Color c);
    void ellipse(float cx, float cy, float rx, float ry, engine::Color c);
    // A convex polygon (points in either winding order).
    void polygon(const std::vector<engine::Vec2>& pts, engine::Color c);
    void polygon(const std::vector<engine::Vec2>& pts, const Paint& paint);
    // A line with round caps.
    void line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color c);

    // Composites another picture at (x, y), tinted by `tint`, optionally mirrored both ways.
    void draw(const Pixmap& src, int x, int y, engine::Color tint = engine::Color::white(), bool rotate180 = false);
    // Copies the alpha of an 8-bit mask at (x, y), filled with a paint.
    void drawMask(const std::vector<uint8_t>& mask, int mw, int mh, int x, int y, const Paint& paint);
    // Multiplies alpha by a mask function (0..1) over the whole picture (rounded clipping).
    void clipTo(const Sdf& sdf);

    // --- signed distance helpers --------------------------------------------------------
    static Sdf roundRectSdf(float x, float y, float w, float h, float r);
    static Sdf circleSdf(float cx, float cy, float r);
    static Sdf ellipseSdf(float cx, float cy, float rx, float ry);
    static Sdf polygonSdf(std::vector<engine::Vec2> pts);
    static Sdf capsuleSdf(engine::Vec2 a, engine::Vec2 b, float r);
    static Sdf unite(Sdf a, Sdf b);
    static Sdf subtract(Sdf a, Sdf b);

    // --- paints -------------------------------------------------------------------------
    static Paint vertical(float y0, float y1, engine::Color top, engine::Color bottom);
    static Paint radial(float cx, float cy, float r, engine::Color inner, engine::Color outer);

private:
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
};

}  // namespace platform
