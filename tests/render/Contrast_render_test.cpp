// Every text the player reads on the main screens (lobby, table, result, profile, settings, rules)
// stands out from what lies behind it by a contrast ratio of at least 4.5 : 1 (relative luminance
// as the web's accessibility guidelines define it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "lobby/LobbyGame.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Pixmap.h"
#include "platform/render/SceneRenderer.h"
#include "support/TableFixture.h"
#include "table/TableArt.h"

namespace {

using DrawnText = platform::SceneRenderer::DrawnText;

double contrast(uint32_t a, uint32_t b) {
    auto colour = [](uint32_t c) { return engine::Color::rgba8(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255); };
    return platform::contrastRatio(colour(a), colour(b));
}

// A colour drawn with its alpha over a background pixel.
uint32_t over(SDL_Color ink, uint32_t bg) {
    const double a = ink.a / 255.0;
    auto mixc = [&](int fg, int shift) { return uint32_t(std::lround(fg * a + ((bg >> shift) & 0xFF) * (1 - a))) << shift; };
    return mixc(ink.r, 16) | mixc(ink.g, 8) | mixc(ink.b, 0);
}

TEST(Contrast, TheRatioFollowsTheGuidelinesFormula) {
    EXPECT_NEAR(contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(contrast(0x777777, 0xFFFFFF), 4.48, 0.01);  // the classic just-too-light grey
    EXPECT_NEAR(contrast(0x767676, 0xFFFFFF), 4.54, 0.01);
    EXPECT_NEAR(contrast(0x336699, 0x336699), 1.0, 1e-9);
    // A face darkened for a light label reaches the ratio at its lightest point, and only just.
    const engine::Color blue = engine::Color::rgba8(0x2F, 0x7B, 0xD0), ink = engine::Color::rgba8(0xFF, 0xF4, 0xD6);
    const engine::Color face = platform::darkenedFor(blue, ink, 4.7, 1.3f);
    EXPECT_GE(platform::contrastRatio(ink, platform::shade(face, 1.3f)), 4.7);
    EXPECT_LT(platform::contrastRatio(ink, platform::shade(platform::shade(face, 1.03f), 1.3f)), 4.7);
    EXPECT_EQ(platform::darkenedFor(engine::Color::rgba8(10, 20, 30), ink, 4.7).r, engine::Color::rgba8(10, 20, 30).r);
}

struct Reading {
    std::string text;
    double ratio;
    uint32_t ink, background;
};

// The contrast of each text of a drawn screen. The frame is drawn once as it is and once with the
// texts left out; a text's pixels are those that differ between the two, where the glyphs cover
// at least half of the pixel, and its ratio is the fifth-lowest percentile over them of its colour
// (alpha applied) against the pixel behind it. Drop shadows count as background they are not: the
// ratio is that of the bare text on what lies under it. Texts dimmed behind an open pop-up are not
// for reading while it is open and are left out.
std::vector<Reading> readings(platform::OffscreenRenderer& out, const std::function<void()>& draw, const char* dump) {
    std::vector<DrawnText> texts;
    out.scene().recordTexts(&texts);
    for (int i = 0; i < 2; ++i) draw();  // a still screen: turned pictures are resampled from the second frame
    out.scene().recordTexts(nullptr);
    std::vector<uint32_t> shown(size_t(out.width()) * out.height()), behind(shown.size());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) shown[size_t(y) * out.width() + x] = out.pixel(x, y) & 0xFFFFFF;
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(fmt::format("{}/contrast_{}.png", dir, dump));
    out.scene().setTextHidden(true);
    for (int i = 0; i < 2; ++i) draw();
    out.scene().setTextHidden(false);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) behind[size_t(y) * out.width() + x] = out.pixel(x, y) & 0xFFFFFF;
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(fmt::format("{}/contrast_{}_behind.png", dir, dump));

    // Each pixel belongs to the last text whose rectangle covers it: one drawn over another owns
    // the pixels they share.
    std::vector<int> owner(shown.size(), -1);
    for (size_t k = 0; k < texts.size(); ++k)
        for (int y = texts[k].rect.y; y < texts[k].rect.y + texts[k].rect.h; ++y)
            for (int x = texts[k].rect.x; x < texts[k].rect.x + texts[k].rect.w; ++x) owner[size_t(y) * out.width() + x] = int(k);
    std::vector<Reading> result;
    for (size_t k = 0; k < texts.size(); ++k) {
        const DrawnText& t = texts[k];
        if (t.shadow || t.underPopup || t.color.a == 0) continue;
        std::vector<std::pair<double, size_t>> ratios;  // (ratio, pixel)
        for (int y = t.rect.y; y < t.rect.y + t.rect.h; ++y)
            for (int x = t.rect.x; x < t.rect.x + t.rect.w; ++x) {
                const size_t i = size_t(y) * out.width() + x;
                if (owner[i] != int(k)) continue;
                const uint32_t bg = behind[i], ink = over(t.color, bg);
                // Coverage from the brightness the glyph added, measured on the channel it moved most.
                double moved = 0, full = 0;
                for (int shift : {16, 8, 0}) {
                    const double d = double((ink >> shift) & 0xFF) - double((bg >> shift) & 0xFF);
                    if (std::fabs(d) > std::fabs(full)) {
                        full = d;
                        moved = double((shown[i] >> shift) & 0xFF) - double((bg >> shift) & 0xFF);
                    }
                }
                if (std::fabs(full) < 1 ? shown[i] != bg : moved / full >= 0.5) ratios.push_back({contrast(ink, bg), i});
            }
        if (ratios.empty()) continue;  // wholly under something drawn later
        std::sort(ratios.begin(), ratios.end());
        const auto [ratio, at] = ratios[ratios.size() / 20];
        result.push_back({t.text, ratio, over(t.color, behind[at]), behind[at]});
    }
    return result;
}

void expectReadable(const std::vector<Reading>& found, size_t atLeast) {
    EXPECT_GE(found.size(), atLeast);  // the screen's texts were seen
    for (const Reading& r : found)
        EXPECT_GE(r.ratio, platform::kReadableContrast) << fmt::format("\"{}\": {:.2f} : 1, ink #{:06X} on #{:06X}", r.text, r.ratio, r.ink, r.background);
}

}  // namespace

TEST(ContrastRender, LobbyAndItsMenuScreensAreReadable) {
    struct Case { const char* button; const char* name; size_t texts; };
    const Case cases[] = {{nullptr, "lobby", 12}, {"Menu_profile", "profile", 8}, {"Menu_setting", "settings", 6},
                          {"Menu_rules", "rules", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame g({{"totalKnockPlay", 9}, {"totalKnockWin", 7}});
        g.load("Dashboard");
        g.advance(0.8);
        if (c.button) {
            g.tap(c.button);
            g.advance(0.8);
        }
        platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
        expectReadable(readings(out, [&] { out.render(g.eng()); }, c.name), c.texts);
    }
}

TEST(ContrastRender, AThreeDigitLevelStaysOnItsStar) {
    // The number is dark on the gold star: any of it drawn past the star is dark on the dark header.
    LobbyGame g({{"version", std::string("0.1.0")}, {"currentLevel", std::string("150")}});
    g.load("Dashboard");
    g.advance(0.8);
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    const std::vector<Reading> found = readings(out, [&] { out.render(g.eng()); }, "level150");
    const auto level = std::find_if(found.begin(), found.end(), [](const Reading& r) { return r.text == "150"; });
    ASSERT_NE(level, found.end());
    expectReadable({*level}, 1);
}

TEST(ContrastRender, TheOtherLobbyScreensAndThePlayOptionsAreReadable) {
    struct Case { const char* button; const char* name; size_t texts; };
    const Case cases[] = {{"Menu_quest", "quests", 4},         {"Play_playontable", "table list", 4},
                          {"Play_private", "private table", 3}, {"Menu_getchips", "free chips", 2},
                          {nullptr, "play options", 5},         {nullptr, "keys", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame g({{"sound", 1}});
        g.load("Dashboard");
        g.advance(0.8);
        if (c.button) g.tap(c.button);
        else if (std::string(c.name) == "keys") g.gs().keyHelpPrefeb(g.root());
        else g.gs().playOptionsPrefeb(g.root());
        g.advance(0.8);
        platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
        expectReadable(readings(out, [&] { out.render(g.eng()); }, c.name), c.texts);
    }
}

TEST(ContrastRender, TableAndResultAreReadable) {
    TableFixture t(2);
    TableArt::registerSprites();
    // The robot plays first: its move's caption is on the felt when the player's turn comes.
    t.open({{"F3", "L13", "K5", "C9", "L2"}, {"K2", "K3", "K4", "C11", "F7"}}, {"C5", "F10", "L7", "K9"}, 1);
    ASSERT_TRUE(t.waitForMyTurn());
    t.settle();
    platform::OffscreenRenderer out(1280, 720, {}, &t.game.engine().sprites());
    {
        SCOPED_TRACE("table");
        expectReadable(readings(out, [&] { out.render(t.game.engine()); }, "table"), 6);
    }
    TableFixture r(2);
    r.open({{"L1", "K1", "C2", "F3", "L3"}, {"F13", "C12", "F10", "L4", "C1"}}, {}, 0);
    ASSERT_TRUE(r.waitForResult());
    r.settle(2);
    platform::OffscreenRenderer out2(1280, 720, {}, &r.game.engine().sprites());
    SCOPED_TRACE("result");
    expectReadable(readings(out2, [&] { out2.render(r.game.engine()); }, "result"), 4);
}
