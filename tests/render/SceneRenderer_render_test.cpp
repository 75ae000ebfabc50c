// Offscreen renders of small scenes built here: where things land, how they are tinted, faded,
// filled, turned, clipped and written out.
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ToastOverlay.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Px {
    int r, g, b;
};

Px rgb(uint32_t v) { return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)}; }

class SceneRender : public ::testing::Test {
protected:
    engine::Engine eng;
    platform::OffscreenRenderer out{1280, 720, {}, &eng.sprites()};

    void SetUp() override { out.scene().clearColor = {0, 0, 0, 255}; }

    engine::Node& node(const char* name, Vec2 size, Vec3 pos, engine::Node* parent = nullptr) {
        engine::Node& n = (parent ? *parent : eng.sceneRoot()).createChild(name);
        n.setSize(size);
        n.setLocalPosition(pos);
        return n;
    }
    engine::Image& rect(const char* name, Vec2 size, Vec3 pos, Color c, engine::Node* parent = nullptr) {
        auto& img = node(name, size, pos, parent).addComponent<engine::Image>();
        img.color = c;
        return img;
    }
    // Pixel under a canvas point (origin at the centre, y up).
    Px at(float x, float y) {
        return rgb(out.pixel(int(std::lround(640 + x)), int(std::lround(360 - y))));
    }
    void draw() { out.render(eng.sceneRoot(), 0.1); }
};

bool isBlack(Px p) { return p.r < 8 && p.g < 8 && p.b < 8; }

}  // namespace

TEST_F(SceneRender, CanvasOriginIsTheCentreWithYUp) {
    rect("box", {40, 20}, {300, 200, 0}, Color{1, 0, 0, 1});
    draw();
    Px inside = at(300, 200), above = at(300, 215), mirrored = at(300, -200);
    EXPECT_GT(inside.r, 240);
    EXPECT_LT(inside.g, 10);
    EXPECT_TRUE(isBlack(above));
    EXPECT_TRUE(isBlack(mirrored));
}

TEST_F(SceneRender, TintAndGroupAlphaMultiply) {
    struct Case { Color tint; float groupAlpha; int expectR, expectG; };
    const Case cases[] = {
        {{1, 1, 1, 1}, 1.0f, 255, 255},
        {{1, 0, 0, 0.5f}, 1.0f, 128, 0},
        {{1, 1, 1, 1}, 0.5f, 128, 128},
        {{1, 1, 0, 0.5f}, 0.5f, 64, 64},
        {{1, 1, 1, 1}, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        engine::Node& group = node("group", {100, 100}, {0, 0, 0});
        group.addComponent<engine::CanvasGroup>().alpha = c.groupAlpha;
        rect("box", {60, 60}, {0, 0, 0}, c.tint, &group);
        draw();
        Px p = at(0, 0);
        EXPECT_NEAR(p.r, c.expectR, 3) << "alpha " << c.tint.a << " group " << c.groupAlpha;
        EXPECT_NEAR(p.g, c.expectG, 3) << "alpha " << c.tint.a << " group " << c.groupAlpha;
        group.setActive(false);
    }
}

TEST_F(SceneRender, InactiveNodesAndDisabledGraphicsAreNotDrawn) {
    auto& a = rect("a", {50, 50}, {-100, 0, 0}, Color::white());
    auto& b = rect("b", {50, 50}, {100, 0, 0}, Color::white());
    a.node().setActive(false);
    b.setEnabled(false);
    draw();
    EXPECT_TRUE(isBlack(at(-100, 0)));
    EXPECT_TRUE(isBlack(at(100, 0)));
}

TEST_F(SceneRender, HorizontalAndVerticalFillShowPartOfTheImage) {
    auto& h = rect("h", {200, 40}, {-300, 0, 0}, Color::white());
    h.type = engine::Image::Type::Filled;
    h.fillMethod = engine::Image::FillMethod::Horizontal;
    h.fillAmount = 0.25f;
    auto& v = rect("v", {40, 200}, {300, 0, 0}, Color::white());
    v.type = engine::Image::Type::Filled;
    v.fillMethod = engine::Image::FillMethod::Vertical;
    v.fillAmount = 0.5f;
    draw();
    EXPECT_GT(at(-390, 0).r, 200);  // first quarter from the left
    EXPECT_TRUE(isBlack(at(-330, 0)));
    EXPECT_GT(at(300, -60).r, 200);  // lower half
    EXPECT_TRUE(isBlack(at(300, 60)));
}

TEST_F(SceneRender, YRotationSquashesAndZRotationTurns) {
    auto& card = rect("card", {200, 100}, {-300, 0, 0}, Color::white());
    card.node().setLocalEulerAngles({0, 60, 0});  // cos 60° = half width
    auto& bar = rect("bar", {200, 20}, {300, 0, 0}, Color::white());
    bar.node().setLocalEulerAngles({0, 0, 90});
    draw();
    EXPECT_GT(at(-300 + 40, 0).r, 200);
    EXPECT_TRUE(isBlack(at(-300 + 70, 0)));
    EXPECT_GT(at(300, 80).r, 200);
    EXPECT_TRUE(isBlack(at(380, 0)));
}

TEST_F(SceneRender, ScrollViewClipsItsContent) {
    engine::Node& view = node("view", {200, 100}, {0, 0, 0});
    auto& sv = view.addComponent<engine::ScrollView>();
    auto& content = rect("content", {200, 400}, {0, 0, 0}, Color::white(), &view);
    sv.setContent(content.node());
    rect("outside", {40, 40}, {400, 0, 0}, Color{0, 0, 1, 1});
    draw();
    EXPECT_GT(at(0, 40).r, 200);
    EXPECT_TRUE(isBlack(at(0, 70)));   // content continues here but lies outside the view
    EXPECT_GT(at(400, 0).b, 200);      // clipping ends with the view's subtree
}

TEST_F(SceneRender, DisabledButtonLooksDimmerAndShadowFallsBehind) {
    auto& live = rect("live", {80, 80}, {-200, 0, 0}, Color::white());
    live.node().addComponent<engine::Button>();
    auto& dead = rect("dead", {80, 80}, {0, 0, 0}, Color::white());
    dead.node().addComponent<engine::Button>().interactable = false;
    auto& raised = rect("raised", {80, 80}, {200, 0, 0}, Color{0, 1, 0, 1});
    auto& sh = raised.node().addComponent<engine::Shadow>();
    sh.effectColor = Color{1, 0, 0, 1};
    sh.effectDistance = {20, -20};
    draw();
    EXPECT_GT(at(-200, 0).r, at(0, 0).r + 40);
    EXPECT_GT(at(0, 0).r, 40);
    Px shadowOnly = at(200 + 50, -50), graphic = at(200, 0);
    EXPECT_GT(shadowOnly.r, 200);
    EXPECT_LT(shadowOnly.g, 20);
    EXPECT_GT(graphic.g, 200);  // the graphic covers its own shadow
}

TEST_F(SceneRender, TextDrawsInsideItsRectangleAndFollowsItsString) {
    auto& n = node("label", {400, 60}, {0, 0, 0});
    auto& t = n.addComponent<engine::Text>("Knock 42", 40.f);
    t.color = Color::white();
    draw();
    auto count = [&](int x0, int x1, int y0, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += rgb(out.pixel(x, y)).r > 128;
        return lit;
    };
    int inside = count(440, 840, 330, 390);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(count(0, 1280, 0, 320), 0);
    std::vector<uint32_t> before;
    for (int x = 440; x < 840; ++x) before.push_back(out.pixel(x, 360));
    t.text = "Spread 17";
    draw();
    std::vector<uint32_t> after;
    for (int x = 440; x < 840; ++x) after.push_back(out.pixel(x, 360));
    EXPECT_NE(before, after);
}

TEST_F(SceneRender, LongTextShrinksToFitItsRectangle) {
    auto& n = node("label", {120, 40}, {0, 0, 0});
    n.addComponent<engine::Text>("A very long line of text that cannot fit", 30.f).color = Color::white();
    draw();
    int outside = 0;
    for (int x = 0; x < 1280; ++x)
        if (x < 575 || x > 705) outside += rgb(out.pixel(x, 360)).r > 100;
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneRender, FocusedInputFieldBlinksItsCaret) {
    auto& n = node("field", {300, 50}, {0, 0, 0});
    auto& f = n.addComponent<engine::InputField>();
    f.setText("Sam");
    f.setFocused(true);
    out.render(eng.sceneRoot(), 0.1);
    std::vector<uint32_t> on;
    for (int x = 490; x < 790; ++x) on.push_back(out.pixel(x, 360));
    out.render(eng.sceneRoot(), 0.8);
    std::vector<uint32_t> off;
    for (int x = 490; x < 790; ++x) off.push_back(out.pixel(x, 360));
    EXPECT_NE(on, off);
}

TEST_F(SceneRender, CardFacesAreDrawnFromTheirNames) {
    eng.sprites().add("L_1", {100, 140});
    auto& ace = node("ace", {100, 140}, {-200, 0, 0}).addComponent<engine::Image>("L_1");
    (void)ace;
    node("spade", {100, 140}, {200, 0, 0}).addComponent<engine::Image>("K_1");
    draw();
    Px heart = at(-200, 0), corner = at(-200 + 35, 0), spade = at(200, 0);
    EXPECT_GT(heart.r, 150);
    EXPECT_LT(heart.g, 90);  // the big red pip in the middle
    EXPECT_GT(corner.r, 200);
    EXPECT_GT(corner.g, 200);  // white card stock away from the pips
    EXPECT_LT(spade.r, 80);    // spades are dark
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
}

// The selection tint (red cut to 167 of 255) shows on the card stock, not on the red pips.
TEST_F(SceneRender, SelectionTintKeepsRedRanksRed) {
    eng.sprites().add("L_1", {100, 140});
    auto& ace = node("ace", {100, 140}, {0, 0, 0}).addComponent<engine::Image>("L_1");
    ace.color = {167 / 255.f, 1, 1, 1};
    draw();
    Px heart = at(0, 0), stock = at(35, 0);
    EXPECT_GT(heart.r, 180);
    EXPECT_LT(heart.g, 90);
    EXPECT_LT(stock.r, 190);  // the stock shows the tint
    EXPECT_GT(stock.g, 200);
}

// Two pop-ups, each with its dimmed background: what lies behind both is dimmed once.
TEST_F(SceneRender, StackedPopupsShareOneBackdrop) {
    rect("table", {1280, 720}, {0, 0, 0}, Color::white());
    rect("dim1", {1280, 720}, {0, 0, 0}, {0, 0, 0, 0.5f});
    rect("panel1", {400, 300}, {-300, 0, 0}, {0.2f, 0.4f, 0.8f, 1});
    rect("dim2", {1280, 720}, {0, 0, 0}, {0, 0, 0, 0.5f});
    rect("panel2", {300, 200}, {300, 0, 0}, {0.9f, 0.9f, 0.2f, 1});
    draw();
    EXPECT_NEAR(at(0, 300).r, 128, 3);      // the table: one layer of dim, not two (64)
    EXPECT_NEAR(at(-300, 0).b, 102, 3);     // the lower pop-up is dimmed by the top one's backdrop
    EXPECT_GT(at(300, 0).r, 220);           // the top pop-up is untouched
}

// WCAG contrast of two colours.
double contrast(Px a, Px b) {
    auto lum = [](Px p) {
        auto ch = [](int c) {
            double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(p.r) + 0.7152 * ch(p.g) + 0.0722 * ch(p.b);
    };
    double l1 = lum(a), l2 = lum(b);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// A name field on a dark panel of its own: its text and its placeholder stay readable.
TEST_F(SceneRender, InputFieldTextContrastsWithItsBed) {
    auto& n = node("field", {360, 56}, {0, 0, 0});
    n.addComponent<engine::Image>().color = {0.1f, 0.12f, 0.16f, 1};  // a dark field picture
    auto& f = n.addComponent<engine::InputField>();
    f.placeholder = "Enter your name";
    for (bool empty : {false, true}) {
        f.setText(empty ? "" : "WWWWWWWWWW");
        draw();
        // Darkest and lightest pixels across the text's row.
        Px dark{255, 255, 255}, light{0, 0, 0};
        for (int x = 470; x < 800; ++x) {
            Px p = rgb(out.pixel(x, 360));
            if (p.r + p.g + p.b < dark.r + dark.g + dark.b) dark = p;
            if (p.r + p.g + p.b > light.r + light.g + light.b) light = p;
        }
        EXPECT_GE(contrast(dark, light), 4.5) << (empty ? "placeholder" : "text");
    }
    EXPECT_GE(contrast(rgb(platform::SceneRenderer::kFieldPlaceholder), rgb(platform::SceneRenderer::kFieldBed)), 4.5);
}

TEST_F(SceneRender, UnknownSpriteDrawsAStandInAndIsRecorded) {
    node("mystery", {120, 80}, {0, 0, 0}).addComponent<engine::Image>("no_such_picture_xyz");
    draw();
    EXPECT_FALSE(isBlack(at(0, 0)));
    EXPECT_EQ(out.scene().sprites().unknownNames(), std::set<std::string>{"no_such_picture_xyz"});
}

TEST_F(SceneRender, UnchangedFrameIsNotDrawnAgain) {
    auto& box = rect("box", {50, 50}, {0, 0, 0}, Color::white());
    platform::SceneRenderer& s = out.scene();
    EXPECT_TRUE(s.renderTree(eng.sceneRoot(), 1280, 720, 0, false));
    EXPECT_FALSE(s.renderTree(eng.sceneRoot(), 1280, 720, 0, false));
    box.node().setLocalPosition({1, 0, 0});
    EXPECT_TRUE(s.renderTree(eng.sceneRoot(), 1280, 720, 0, false));
    EXPECT_TRUE(s.renderTree(eng.sceneRoot(), 1280, 720, 0, true));  // forced
}

TEST_F(SceneRender, ToastShowsHighUpForItsDuration) {
    auto band = [&](float canvasY) {
        std::vector<uint32_t> v;
        for (int x = 440; x < 840; ++x) v.push_back(out.pixel(x, int(360 - canvasY)));
        return v;
    };
    const float at = platform::ToastOverlay::kCanvasY;
    draw();
    auto empty = band(at);
    auto bottom = band(-300);  // the player's hand and the lobby's timer live down there
    out.scene().overlay().show("Deck Empty !! Low count user won game.", 2);
    out.scene().overlay().update(0.5);
    draw();
    EXPECT_NE(band(at), empty);
    EXPECT_EQ(band(-300), bottom);
    out.scene().overlay().update(2.0);
    draw();
    EXPECT_EQ(band(at), empty);
}

// Where a toast goes with a pop-up open: its usual place unless that covers the pop-up's title or
// a button of it, else the nearest clear height (up first), else one clear of the titles alone.
TEST(ToastPlacement, TheNearestHeightClearOfThePopUpsTitleAndButtons) {
    using R = engine::Rect;
    const float y0 = platform::ToastOverlay::kCanvasY, half = platform::ToastOverlay::kCanvasHeight / 2,
                gap = platform::ToastOverlay::kClearGap;
    const R lowTitle{-210, 160, 420, 64}, highTitle{-210, 240, 420, 64};
    struct Case {
        const char* name;
        float width;
        std::vector<R> titles, buttons;
        float y;
    };
    const Case cases[] = {
        {"nothing open", 600, {}, {}, y0},
        {"a button beside the pill", 400, {}, {{300, 200, 100, 40}}, y0},
        {"a title where toasts go: just above it", 600, {lowTitle}, {}, 224 + gap + half},
        {"a title just above: just below it", 600, {highTitle}, {}, 240 - gap - half},
        {"no room above: below the title", 600, {lowTitle}, {{-640, 224, 1280, 136}}, 160 - gap - half},
        {"buttons everywhere: clear of the title alone", 600, {lowTitle}, {{-640, -360, 1280, 720}}, 224 + gap + half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(platform::ToastOverlay::placeClear(c.width, c.titles, c.buttons), c.y);
    }
}

TEST_F(SceneRender, LetterboxFitsAnyTarget) {
    platform::OffscreenRenderer tall(720, 720, {}, &eng.sprites());
    tall.scene().clearColor = {0, 0, 0, 255};
    rect("full", {1280, 720}, {0, 0, 0}, Color::white());
    tall.render(eng.sceneRoot());
    // 720 wide → scale 0.5625, canvas 405 px tall, centred: bars of 157 px above and below.
    EXPECT_TRUE(isBlack(rgb(tall.pixel(360, 100))));
    EXPECT_GT(rgb(tall.pixel(360, 360)).r, 200);
    EXPECT_GT(rgb(tall.pixel(2, 170)).r, 200);
    auto box = platform::Letterbox::fit(720, 720);
    Vec2 p = box.toPixel({640, 360});
    EXPECT_NEAR(p.x, 720, 0.01);
    EXPECT_NEAR(p.y, 157.5, 0.01);
    Vec2 back = box.toCanvas(p);
    EXPECT_NEAR(back.x, 640, 0.01);
    EXPECT_NEAR(back.y, 360, 0.01);
}

TEST_F(SceneRender, ScreenshotIsAReadablePngOfTheTarget) {
    rect("box", {100, 100}, {0, 0, 0}, Color{0, 0, 1, 1});
    draw();
    auto path = std::filesystem::temp_directory_path() / "tonk_render_test.png";
    ASSERT_TRUE(out.writePng(path.string()));
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.string().c_str()));
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
    EXPECT_EQ(img.width, 1280u);
    EXPECT_EQ(img.height, 720u);
    const uint8_t* centre = &px[(size_t(360) * 1280 + 640) * 4];
    EXPECT_GT(centre[2], 200);
    EXPECT_LT(centre[0], 20);
    EXPECT_EQ(centre[3], 255);
    std::filesystem::remove(path);
    EXPECT_FALSE(out.writePng("/nonexistent-dir/x.png"));
}

TEST_F(SceneRender, ABackdropNoLongerDrawnIsReleasedAndSmallArtStays) {
    auto& felt = node("felt", {1280, 720}, {0, 0, 0}).addComponent<engine::Image>("table_felt");
    eng.sprites().add("L_1", {100, 140});
    node("ace", {100, 140}, {0, 0, 0}).addComponent<engine::Image>("L_1");
    draw();
    platform::SpriteCache& cache = out.scene().sprites();
    const size_t withBackdrop = cache.bytes();
    EXPECT_GE(withBackdrop, size_t(1280) * 720 * 4);
    felt.node().setActive(false);
    // Half a second at 60 frames a second after its screen has gone.
    for (int i = 0; i < 40; ++i) draw();
    EXPECT_LT(cache.bytes(), size_t(1) << 20);
    EXPECT_EQ(cache.size(), 1u);
    // Shown again, it is painted again.
    felt.node().setActive(true);
    draw();
    EXPECT_EQ(cache.bytes(), withBackdrop);
}

TEST_F(SceneRender, TextScaledThroughManySizesKeepsOnlyTheSizeShown) {
    engine::Node& n = node("title", {600, 120}, {0, 0, 0});
    n.addComponent<engine::Text>("Opening with a scale", 30.f).color = Color::white();
    platform::TextCache& cache = out.scene().texts();
    for (int i = 0; i <= 20; ++i) {
        n.setLocalScale({0.5f + i * 0.025f, 0.5f + i * 0.025f, 1});
        draw();
    }
    EXPECT_EQ(cache.size(), 1u);
    // Still at its last size, it stays.
    for (int i = 0; i < 5; ++i) draw();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_GT(cache.bytes(), 0u);
}

TEST_F(SceneRender, ANewScreensBackdropReplacesTheOldOneInTheSameFrame) {
    auto& splash = node("splash", {1280, 720}, {0, 0, 0}).addComponent<engine::Image>("splash_bg");
    draw();
    platform::SpriteCache& cache = out.scene().sprites();
    const size_t one = cache.bytes();
    EXPECT_GE(one, size_t(1280) * 720 * 4);
    // The next screen's backdrop comes in as the old one goes: never both at once.
    splash.node().setActive(false);
    node("lobby", {1280, 720}, {0, 0, 0}).addComponent<engine::Image>("table_felt");
    draw();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), one);
    EXPECT_FALSE(isBlack(at(0, 0)));
}

TEST_F(SceneRender, ArtIsPaintedAgainOnlyOnceATargetStopsChangingSize) {
    node("felt", {1280, 720}, {0, 0, 0}).addComponent<engine::Image>("table_felt");
    platform::SceneRenderer& s = out.scene();
    s.renderTree(eng.sceneRoot(), 1126, 633, 0);
    EXPECT_NEAR(s.sprites().artScale(), 1126.f / 1280, 1e-3);
    // A window being dragged smaller: a new size every frame keeps the art it has.
    for (int w : {1100, 1050, 1000, 950, 900, 850, 800}) {
        s.renderTree(eng.sceneRoot(), w, w * 9 / 16, 0);
        EXPECT_NEAR(s.sprites().artScale(), 1126.f / 1280, 1e-3) << w;
    }
    // Let go: a few frames at one size and the art is painted for it.
    for (int i = 0; i < 8; ++i) s.renderTree(eng.sceneRoot(), 800, 450, 0);
    EXPECT_NEAR(s.sprites().artScale(), 800.f / 1280, 1e-3);
}
