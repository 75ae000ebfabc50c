// The pop-up screens (bonus wheels, Hi-Lo, profile, settings, rules, rating) drawn offscreen: every
// picture they name has its own art (no stand-in), and what a player must read is really drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bonus/FreeRoulleteUI.h"
#include "bonus/HiLoGameScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "bonus/SpinWheel.h"
#include "lobby/DashboardUI.h"
#include "lobby/LobbyGame.h"
#include "widgets/KeyHelpUI.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ToastOverlay.h"
#include "services/SponsorClip.h"

namespace {

// Distinct colours in a canvas rectangle (centre origin, y up), sampled every third pixel.
int coloursIn(const platform::OffscreenRenderer& out, int x0, int y0, int w, int h) {
    std::set<uint32_t> seen;
    for (int y = 360 - (y0 + h); y < 360 - y0; y += 3)
        for (int x = 640 + x0; x < 640 + x0 + w; x += 3) seen.insert(out.pixel(x, y));
    return int(seen.size());
}

std::vector<uint32_t> pixelsIn(const platform::OffscreenRenderer& out, int x0, int y0, int w, int h) {
    std::vector<uint32_t> v;
    for (int y = 360 - (y0 + h); y < 360 - y0; ++y)
        for (int x = 640 + x0; x < 640 + x0 + w; ++x) v.push_back(out.pixel(x, y));
    return v;
}

}  // namespace

TEST(BonusRender, FreeSpinWheelIsDrawnWithItsOwnArtAndMarksThePaidSector) {
    LobbyGame g;
    g.load("Dashboard");
    g.advance(0.2);
    FreeRoulleteUI& ui = FreeRoulleteUI::Create(DashboardUI::Inst->node());
    g.advance(0.8);
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    out.render(g.eng());
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
    // Twelve coloured sectors, their labels, the rim and the pointer: a busy picture.
    EXPECT_GT(coloursIn(out, -220, -180, 440, 440), 300);
    const auto before = pixelsIn(out, -220, -180, 440, 440);
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/free_spin.png");

    ui.SpinWeel();
    g.advance(5.0);
    ASSERT_FALSE(ui.wheel->spinning());
    out.render(g.eng());
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/free_spin_after.png");
    EXPECT_NE(pixelsIn(out, -220, -180, 440, 440), before);  // turned, with the paid sector aglow
}

TEST(BonusRender, HiLoTableShowsTheTurnedCardAndTheGameFigures) {
    LobbyGame g({{"userChip", std::string("10000")}});
    g.load("Dashboard");
    g.advance(0.2);
    g.tap("Play_hilo");
    g.advance(0.6);
    HiLoGameScript& h = *HiLoGameScript::Inst;
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    out.render(g.eng());
    const auto emptySlot = pixelsIn(out, -230, 0, 120, 150);
    h.BetInputText->setText("1000");
    g.tap("PlayNow");
    g.advance(0.8);
    out.render(g.eng());
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/hilo.png");
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
    EXPECT_NE(pixelsIn(out, -230, 0, 120, 150), emptySlot);  // the card to beat is up
    EXPECT_GT(coloursIn(out, -230, 0, 120, 150), 20);        // a face with its rank and pips, not a blank
    EXPECT_GT(coloursIn(out, -480, -200, 960, 110), 60);     // the stake, the win, the count and the guesses
}

TEST(LobbyScreensRender, EachMenuScreenDrawsWithItsOwnArt) {
    struct Case { const char* button; const char* dump; };
    const Case cases[] = {{"Menu_profile", "profile"}, {"Menu_setting", "settings"}, {"Menu_rules", "rules"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LobbyGame g({{"totalKnockPlay", 9}, {"totalKnockWin", 7}});
        g.load("Dashboard");
        g.advance(0.8);
        g.tap(c.button);
        g.advance(0.8);
        platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
        out.render(g.eng());
        if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/" + c.dump + ".png");
        EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
        EXPECT_GT(coloursIn(out, -380, -220, 760, 440), 150);  // pictures and text, not an empty panel
    }
    LobbyGame g;
    g.load("Dashboard");
    g.advance(0.8);
    g.gs().rateUsPrefeb(DashboardUI::Inst->node());
    g.advance(0.8);
    g.tap("Star3");
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    out.render(g.eng());
    if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/rate.png");
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());
}

// A toast that comes while a pop-up is open (a reward, a "no store page") is placed off the
// pop-up's title and buttons: every pixel of those is the same with the toast up as without it,
// and the toast is drawn all the same. The small pop-ups have their title where a toast usually
// shows.
TEST(LobbyScreensRender, AToastLeavesThePopUpsTitleAndButtonsInView) {
    struct Case {
        const char* name;
        std::function<void(LobbyGame&)> open;
        const char* screen;
        bool usualPlace;  // nothing of the top pop-up lies there: the toast shows where it always does
    };
    const Case cases[] = {
        {"rate prompt", [](LobbyGame& g) { g.gs().rateUsPrefeb(DashboardUI::Inst->node()); }, "RateUs", false},
        {"free chips", [](LobbyGame& g) { g.tap("Menu_getchips"); }, "EarnFreeChips", false},
        {"profile", [](LobbyGame& g) { g.tap("Menu_profile"); }, "ProfileUI", false},
        {"keys page", [](LobbyGame& g) { g.gs().keyHelpPrefeb(DashboardUI::Inst->node()); }, "KeyHelpUI", false},
        // The reward's toast comes while the clip still covers the screen: only the clip counts, not
        // the free chips' title hidden under it.
        {"sponsor clip over the free chips",
         [](LobbyGame& g) {
             g.tap("Menu_getchips");
             g.advance(0.8);
             SponsorClip::Create(g.eng().sceneRoot()).Play(15, {});
         },
         "SponsorClip", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame g({{"sound", 1}});
        g.load("Dashboard");
        g.advance(0.8);
        c.open(g);
        g.advance(0.8);
        engine::Node* screen = g.find(c.screen);
        ASSERT_NE(screen, nullptr);
        // The title's ribbon and every button shown on the pop-up, in whole canvas units.
        std::vector<engine::Rect> keep;
        std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
            if (!n.activeInHierarchy()) return;
            if (n.name() == "TitleBar" || n.getComponent<engine::Button>()) keep.push_back(n.worldRect());
            for (auto& ch : n.children()) walk(*ch);
        };
        walk(*screen);
        ASSERT_GE(keep.size(), 2u);  // at least the title and the close button
        platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
        auto shown = [&] {
            std::vector<std::vector<uint32_t>> v;
            for (const engine::Rect& r : keep) {
                const int x0 = std::max(-640, int(std::floor(r.x))), y0 = std::max(-360, int(std::floor(r.y)));
                const int x1 = std::min(640, int(std::ceil(r.x + r.w))), y1 = std::min(360, int(std::ceil(r.y + r.h)));
                v.push_back(pixelsIn(out, x0, y0, x1 - x0, y1 - y0));
            }
            return v;
        };
        for (int i = 0; i < 2; ++i) out.render(g.eng());  // a still screen: drawn as it stays from the second frame
        const auto before = shown();
        const auto frameBefore = pixelsIn(out, -640, -360, 1280, 720);
        // Rows just inside the top and bottom edges of a toast at its usual place: both are drawn
        // over only when the toast is there.
        const int usualY = int(platform::ToastOverlay::kCanvasY), inside = int(platform::ToastOverlay::kCanvasHeight / 2) - 3;
        auto edgeRows = [&] {
            return std::pair{pixelsIn(out, -100, usualY + inside, 200, 1), pixelsIn(out, -100, usualY - inside, 200, 1)};
        };
        const auto edgesBefore = edgeRows();
        out.scene().overlay().show("1000 chips added to your account.", 2);
        out.scene().overlay().update(0.5);  // faded in
        out.render(g.eng());
        if (const char* dir = std::getenv("TONK_RENDER_DUMP")) out.writePng(std::string(dir) + "/toast_over_" + c.screen + ".png");
        EXPECT_NE(pixelsIn(out, -640, -360, 1280, 720), frameBefore);  // the toast is up
        const auto edges = edgeRows();
        EXPECT_EQ(edges.first != edgesBefore.first && edges.second != edgesBefore.second, c.usualPlace);
        const auto after = shown();
        for (size_t i = 0; i < keep.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << "covered: the piece at y " << keep[i].y << ".." << keep[i].y + keep[i].h;
    }
}

// Every line of the keys page is drawn at the page's own size: none is squeezed to fit its column
// (a squeezed line is drawn at a smaller size, so less tall than its neighbours).
TEST(LobbyScreensRender, EveryLineOfTheKeysPageIsDrawnAtFullSize) {
    LobbyGame g({{"sound", 1}});
    g.load("Dashboard");
    g.advance(0.8);
    g.gs().keyHelpPrefeb(DashboardUI::Inst->node());
    g.advance(0.8);
    platform::OffscreenRenderer out(1280, 720, {}, &g.eng().sprites());
    std::vector<platform::SceneRenderer::DrawnText> texts;
    out.scene().recordTexts(&texts);
    out.render(g.eng());
    out.scene().recordTexts(nullptr);
    // The keys (bold) and what they do (regular), each with the height it was drawn at.
    std::vector<std::pair<std::string, int>> keys, actions;
    auto drawnHeight = [&](std::string_view s) {
        for (const auto& t : texts)
            if (!t.shadow && !t.underPopup && t.text == s) return t.rect.h;
        return 0;
    };
    auto add = [&](const auto& lines) {
        for (const KeyHelpLine& l : lines) {
            keys.push_back({std::string(l.keys), drawnHeight(l.keys)});
            actions.push_back({std::string(l.action), drawnHeight(l.action)});
        }
    };
    add(KeyHelpUI::kEverywhere);
    add(KeyHelpUI::kAtTheTable);
    for (const auto* column : {&keys, &actions}) {
        int full = 0;
        for (const auto& [text, h] : *column) full = std::max(full, h);
        ASSERT_GT(full, 0);
        for (const auto& [text, h] : *column) EXPECT_EQ(h, full) << "\"" << text << "\" is drawn smaller than its neighbours";
    }
}
