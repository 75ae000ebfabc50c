// The pop-up screens (bonus wheels, Hi-Lo, profile, settings, rules, rating) drawn offscreen: every
// picture they name has its own art (no stand-in), and what a player must read is really drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "bonus/FreeRoulleteUI.h"
#include "bonus/HiLoGameScript.h"
#include "engine/ui/InputField.h"
#include "bonus/SpinWheel.h"
#include "lobby/DashboardUI.h"
#include "lobby/LobbyGame.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"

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
