// One offscreen picture of a sponsor clip in progress: the cards face up, the countdown running
// and the progress bar part filled.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ToastOverlay.h"
#include "services/SponsorClip.h"

namespace {

struct Px {
    int r, g, b;
};

class SponsorClipRender : public testing::Test {
protected:
    engine::Engine eng;
    platform::OffscreenRenderer out{1280, 720, {}, &eng.sprites()};

    Px at(float x, float y) {
        uint32_t v = out.pixel(int(std::lround(640 + x)), int(std::lround(360 - y)));
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
};

TEST_F(SponsorClipRender, AClipSixSecondsIn) {
    ASSERT_TRUE(out.ok());
    SponsorClip& clip = SponsorClip::Create(eng.sceneRoot());
    clip.Play(15, {});
    for (int i = 0; i < 400 && clip.elapsed() < 6.0; ++i) eng.step(1.0 / 60);
    ASSERT_NEAR(clip.elapsed(), 6.0, 0.02);
    EXPECT_EQ(clip.node().find("Countdown")->getComponent<engine::Text>()->text, "Reward in 9");
    out.render(eng);
    auto dir = std::filesystem::path(TONK_TEST_BINARY_DIR) / "render-out";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(out.writePng((dir / "sponsor_clip.png").string()));

    // Two seconds into the second round of the trick every card lies face up: pale faces where
    // the three cards rest, on the dark panel.
    auto brightness = [&](float cx, float cy) {
        int sum = 0, n = 0;
        for (float y = cy - 50; y <= cy + 50; y += 5)
            for (float x = cx - 30; x <= cx + 30; x += 5, ++n) {
                Px p = at(x, y);
                sum += p.r + p.g + p.b;
            }
        return sum / n;
    };
    for (float x : {-170.f, 0.f, 170.f}) EXPECT_GT(brightness(x, 50), 450) << "card at x=" << x;
    EXPECT_LT(brightness(-340, 50), 250);
    // The bar is filled for 6 of 15 seconds: its fill is bright near the left end, the groove dark
    // near the right end.
    Px filled = at(-500, -318), empty = at(500, -318);
    EXPECT_GT(filled.g, 120);
    EXPECT_LT(empty.r + empty.g + empty.b, 150);
}

}  // namespace

// The reward's toast comes up while the clip is still on screen: it must leave the clip's title
// clear. The toast's pill spans at most this band near the top centre.
TEST_F(SponsorClipRender, TheTitleStaysClearOfTheToastBand) {
    SponsorClip& clip = SponsorClip::Create(eng.sceneRoot());
    clip.Play(15, {});
    eng.step(1.0 / 60);
    out.scene().overlay().show("1691 chips added to your account.", 2);
    out.scene().overlay().update(0.5);  // faded in
    out.render(eng);
    const float h = platform::ToastOverlay::kCanvasHeight;
    const engine::Rect toast{-500, platform::ToastOverlay::kCanvasY - h / 2, 1000, h};
    engine::Node* title = clip.node().find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<engine::Text>()->text, "Tonk tip");
    const engine::Rect r = title->worldRect();
    EXPECT_FALSE(r.overlaps(toast)) << "title at y " << r.y << ".." << r.y + r.h;
    auto dir = std::filesystem::path(TONK_TEST_BINARY_DIR) / "render-out";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(out.writePng((dir / "sponsor_clip_toast.png").string()));
}
