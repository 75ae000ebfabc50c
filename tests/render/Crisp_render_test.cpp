// A large target is drawn at its own resolution: text and art at 2560 × 1440 have sharp edges where
// the 1280 × 720 frame blown up to that size has soft ones, and the layout and colours stay those
// of the canvas-sized frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lobby/LobbyGame.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"

namespace {

// A frame as 0xRRGGBB words.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

Frame grab(const platform::OffscreenRenderer& out) {
    Frame f{out.width(), out.height(), {}};
    f.px.reserve(size_t(f.w) * f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) f.px.push_back(out.pixel(x, y) & 0xFFFFFF);
    return f;
}

int channel(uint32_t c, int k) { return int(c >> (8 * k)) & 0xFF; }

// Twice the size, each channel interpolated linearly between the source pixels' centres: what a
// window scaling a canvas-sized frame up shows.
Frame upscale2(const Frame& s) {
    Frame d{s.w * 2, s.h * 2, std::vector<uint32_t>(size_t(s.w) * s.h * 4)};
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            float fx = std::clamp((x + 0.5f) / 2 - 0.5f, 0.f, s.w - 1.f), fy = std::clamp((y + 0.5f) / 2 - 0.5f, 0.f, s.h - 1.f);
            int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, s.w - 1), y1 = std::min(y0 + 1, s.h - 1);
            float tx = fx - x0, ty = fy - y0;
            uint32_t out = 0;
            for (int k = 0; k < 3; ++k) {
                float top = channel(s.at(x0, y0), k) * (1 - tx) + channel(s.at(x1, y0), k) * tx;
                float bottom = channel(s.at(x0, y1), k) * (1 - tx) + channel(s.at(x1, y1), k) * tx;
                out |= uint32_t(std::lround(top * (1 - ty) + bottom * ty)) << (8 * k);
            }
            d.px[size_t(y) * d.w + x] = out;
        }
    return d;
}

int luma(uint32_t c) { return (channel(c, 2) * 299 + channel(c, 1) * 587 + channel(c, 0) * 114) / 1000; }

// Pixels of a rectangle (in target pixels) whose brightness steps by more than `step` to the next
// pixel right or below: sharp edges count, soft ramps do not.
int edgePixels(const Frame& f, int x0, int y0, int w, int h, int step = 72) {
    int n = 0;
    for (int y = y0; y < y0 + h - 1; ++y)
        for (int x = x0; x < x0 + w - 1; ++x) {
            int l = luma(f.at(x, y));
            n += std::abs(l - luma(f.at(x + 1, y))) > step || std::abs(l - luma(f.at(x, y + 1))) > step;
        }
    return n;
}

// Mean difference per channel between a frame and another of half its size, over 2 × 2 blocks.
double meanDifferenceToHalf(const Frame& big, const Frame& small) {
    double sum = 0;
    for (int y = 0; y < small.h; ++y)
        for (int x = 0; x < small.w; ++x)
            for (int k = 0; k < 3; ++k) {
                int avg = (channel(big.at(2 * x, 2 * y), k) + channel(big.at(2 * x + 1, 2 * y), k) +
                           channel(big.at(2 * x, 2 * y + 1), k) + channel(big.at(2 * x + 1, 2 * y + 1), k)) / 4;
                sum += std::abs(avg - channel(small.at(x, y), k));
            }
    return sum / (double(small.w) * small.h * 3);
}

void dump(const platform::OffscreenRenderer& out, const char* name) {
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/" + name);
}

}  // namespace

TEST(CrispRender, TextAndArtAt2560x1440AreDrawnAtThatResolution) {
    LobbyGame g;
    g.load("Dashboard");
    g.advance(0.8);
    platform::OffscreenRenderer small(1280, 720, {}, &g.eng().sprites());
    platform::OffscreenRenderer large(2560, 1440, {}, &g.eng().sprites());
    // Twice: a still screen is shown from the second frame on with its turned pictures resampled.
    for (int i = 0; i < 2; ++i) {
        small.render(g.eng());
        large.render(g.eng());
    }
    dump(small, "crisp_1280.png");
    dump(large, "crisp_2560.png");
    EXPECT_EQ(small.scene().sprites().artScale(), 1.f);
    EXPECT_EQ(large.scene().sprites().artScale(), 2.f);
    const Frame real = grab(large), blown = upscale2(grab(small));

    // Regions in 2560 × 1440 pixels: a mode card's label and the player's name (text) and that
    // mode card's fan of card faces (art).
    struct Region { const char* what; int x, y, w, h; };
    const Region regions[] = {{"mode label", 246, 914, 264, 72},   {"player name", 225, 25, 280, 60},
                              {"card faces", 220, 510, 320, 230}};
    for (const Region& r : regions) {
        SCOPED_TRACE(r.what);
        const int sharp = edgePixels(real, r.x, r.y, r.w, r.h), soft = edgePixels(blown, r.x, r.y, r.w, r.h);
        EXPECT_GT(sharp, 1000);  // the region holds what it should
        EXPECT_GT(sharp, soft * 3 / 2) << sharp << " sharp against " << soft << " blown up";
    }
    // The same screen, only finer: halved again it is the canvas-sized frame within a few levels.
    const double drift = meanDifferenceToHalf(real, grab(small));
    RecordProperty("mean_difference_to_canvas_frame", std::to_string(drift));
    EXPECT_LT(drift, 3.0);
}

TEST(CrispRender, TheArtScaleFollowsTheLetterboxInQuartersAndExactlyBelowOne) {
    struct Case { float letterbox, art; };
    const Case cases[] = {{0.01f, 0.1f}, {0.5f, 0.5f},   {0.88f, 0.88f}, {1.0f, 1},  {1.01f, 1},
                          {1.1f, 1.25f}, {1.5f, 1.5f}, {2.0f, 2},      {2.3f, 2.5f}, {5.0f, 3}};
    for (const Case& c : cases) EXPECT_EQ(platform::SpriteCache::artScaleFor(c.letterbox), c.art) << c.letterbox;
}

TEST(CrispRender, ASmallTargetPaintsArtAtItsScaleAndKeepsNoResampledBackdrop) {
    LobbyGame g;
    g.load("Dashboard");
    g.advance(0.8);
    // A 1280 × 720 display opens the window at 0.88 of the canvas.
    platform::OffscreenRenderer small(1126, 633, {}, &g.eng().sprites());
    for (int i = 0; i < 3; ++i) small.render(g.eng());
    dump(small, "crisp_1126.png");
    EXPECT_NEAR(small.scene().sprites().artScale(), 1126.f / 1280, 1e-3);
    // Painted at the drawn scale, the full-window backdrop and the other unscaled art are plain
    // copies: what stays resampled (turned or scaled pictures) is less than one window of pixels.
    EXPECT_LT(small.scene().resampledBytes(), size_t(1126) * 633 * 4);
}
