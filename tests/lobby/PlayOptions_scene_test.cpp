// The play options page: opened from the settings, each switch takes effect at once and is stored.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyGame.h"
#include "lobby/PlayOptionsUI.h"
#include "bonus/BonusArt.h"

namespace {

TEST(PlayOptionsScreen, OpensFromTheSettingsAndEachSwitchWorksAtOnce) {
    LobbyGame g({{"sound", 1}});
    g.load("Dashboard");
    g.advance(1);
    g.tap("Menu_setting");
    g.advance(0.8);
    g.tap("PlayOptions");
    g.advance(0.8);
    ASSERT_NE(PlayOptionsUI::Inst.get(), nullptr);
    PlayOptionsUI& ui = *PlayOptionsUI::Inst;
    int changes = 0;
    g.gs().onPlayOptionsChanged.connect([&] { ++changes; });
    EXPECT_EQ(ui.reducedMotionImage->sprite.name, BonusArt::kToggleOff);
    EXPECT_EQ(ui.speedText->text, "1x");

    g.tap("ReducedMotion");
    g.tap("Faster");
    g.tap("Faster");
    EXPECT_EQ(changes, 3);
    const PlayOptions o = g.gs().playOptions;
    EXPECT_FALSE(o.fourColourDeck);
    EXPECT_TRUE(o.reducedMotion);
    EXPECT_EQ(o.speedPercent, 200);
    EXPECT_EQ(ui.reducedMotionImage->sprite.name, BonusArt::kToggleOn);
    EXPECT_EQ(ui.speedText->text, "2x");
    // Applied to the engine at once.
    EXPECT_EQ(g.eng().time().speed, 2.0);
    EXPECT_TRUE(g.eng().reducedMotion());

    // Stored: a new start of the game comes up with them.
    g.restart();
    g.load("Dashboard");
    EXPECT_EQ(g.gs().playOptions, o);
    EXPECT_EQ(g.eng().time().speed, 2.0);
    EXPECT_TRUE(g.eng().reducedMotion());
}

TEST(PlayOptionsScreen, FullScreenIsOfferedWhereAWindowCanSwitchIt) {
    LobbyGame g({{"sound", 1}});
    g.load("Dashboard");
    g.advance(1);
    // Headless: no window, no switch.
    g.gs().playOptionsPrefeb(g.root());
    g.advance(0.8);
    EXPECT_EQ(g.find("Fullscreen"), nullptr);
    PlayOptionsUI::Inst->node().destroy();
    g.advance(0.2);
    // A window that records what it was asked.
    bool full = false;
    int switches = 0;
    g.eng().display().isFullscreen = [&] { return full; };
    g.eng().display().setFullscreen = [&](bool on) {
        full = on;
        ++switches;
    };
    g.gs().playOptionsPrefeb(g.root());
    g.advance(0.8);
    ASSERT_NE(g.find("Fullscreen"), nullptr);
    EXPECT_EQ(PlayOptionsUI::Inst->fullscreenImage->sprite.name, BonusArt::kToggleOff);
    g.tap("Fullscreen");
    EXPECT_TRUE(full);
    EXPECT_EQ(PlayOptionsUI::Inst->fullscreenImage->sprite.name, BonusArt::kToggleOn);
    g.tap("Fullscreen");
    EXPECT_FALSE(full);
    EXPECT_EQ(switches, 2);
    g.eng().display() = {};
}

}  // namespace
