// The settings, rules and rate screens opened from the lobby and used through taps, drags and keys.
#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "lobby/DashboardUI.h"
#include "lobby/RateUs.h"
#include "lobby/SettingUI.h"
#include "widgets/HelpUI.h"
#include "widgets/LobbyWidgets.h"

namespace {
engine::Vec2 centre(engine::Node& n) { return {n.position().x, n.position().y}; }

void openLobby(LobbyGame& g) {
    g.load("Dashboard");
    g.advance(0.8);
}
}  // namespace

TEST(Settings, SwitchesShowTheirStateAndTheSignInLabelFollowsWithinASecond) {
    LobbyGame g({{"playgames", 0}});
    openLobby(g);
    g.tap("Menu_setting");
    g.advance(0.6);
    ASSERT_TRUE(SettingUI::Inst);
    SettingUI& s = *SettingUI::Inst;
    EXPECT_EQ(s.versionNumber->text, "Version : " + g.eng().platform().version());
    EXPECT_EQ(s.soundImage->sprite, s.toggleSprite[0]);
    g.tap("Sound");
    EXPECT_FALSE(g.gs().isSoundOn);
    EXPECT_EQ(s.soundImage->sprite, s.toggleSprite[1]);
    g.tap("Vibrate");
    EXPECT_FALSE(g.gs().isVibrateOn);
    EXPECT_EQ(s.virateImage->sprite, s.toggleSprite[1]);
    EXPECT_FALSE(s.MoreGameObj->activeSelf());  // no more-games list yet

    EXPECT_EQ(s.gPlusText->text, "CONNECT");
    g.prefs->setInt("playgames", 1);  // a sign-in succeeded meanwhile
    g.advance(1.05);
    EXPECT_EQ(s.gPlusText->text, "CONNECTED");
    g.tap("GPlus");  // switched off again: no sign-out, just the flag
    EXPECT_EQ(g.prefs->committed().at("playgames"), engine::MemoryPrefs::Value{0});
    g.advance(1.05);
    EXPECT_EQ(s.gPlusText->text, "CONNECT");

    g.tap("Help");
    g.advance(0.6);
    EXPECT_TRUE(HelpUI::Inst);
    EXPECT_FALSE(SettingUI::Inst);
    g.game().pressBack();
    g.advance(0.5);
    EXPECT_FALSE(HelpUI::Inst);
}

TEST(Help, PagesTurnByButtonAndByLongSwipesOnlyAndStayInRange) {
    LobbyGame g;
    openLobby(g);
    g.tap("Menu_rules");
    g.advance(0.6);
    ASSERT_TRUE(HelpUI::Inst);
    HelpUI& h = *HelpUI::Inst;
    auto& pages = g.get("Pages");
    g.tap("Back");
    EXPECT_EQ(h.page, 0);
    g.game().drag(pages, centre(pages) + engine::Vec2{-140, 0});  // too short: stays
    g.advance(0.3);
    EXPECT_EQ(h.page, 0);
    g.game().drag(pages, centre(pages) + engine::Vec2{-200, 0});
    g.advance(0.3);
    EXPECT_EQ(h.page, 1);
    EXPECT_NEAR(h.sb->normalizedPosition(), 0.25f, 1e-3f);
    EXPECT_EQ(h.Rounds[1]->color, h.roundClr[1]);
    EXPECT_EQ(h.Rounds[0]->color, h.roundClr[0]);
    for (int i = 0; i < 6; ++i) g.tap("Next");
    g.advance(0.3);
    EXPECT_EQ(h.page, 4);
    EXPECT_NEAR(h.sb->normalizedPosition(), 1.0f, 1e-3f);
    g.game().drag(pages, centre(pages) + engine::Vec2{-300, 0});  // nothing after the last page
    g.advance(0.3);
    EXPECT_EQ(h.page, 4);
    g.game().drag(pages, centre(pages) + engine::Vec2{200, 0});
    g.advance(0.3);
    EXPECT_EQ(h.page, 3);
}

TEST(Rate, StarsLightUpToTheChosenOneAndTheBackKeyLeavesThePromptOpen) {
    LobbyGame g;
    openLobby(g);
    RateUs& r = dynamic_cast<RateUs&>(g.gs().rateUsPrefeb(DashboardUI::Inst->node()));
    g.advance(0.6);
    g.tap("Star2");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.star[static_cast<size_t>(i)]->color, r._clr[i <= 2 ? 0 : 1]) << i;
        EXPECT_EQ(r.starShadow[static_cast<size_t>(i)]->activeSelf(), i <= 2) << i;
    }
    g.tap("Submit");
    g.today = {2026, 12, 23, 18, 30, 0};
    g.tap("Submit");  // a second rating keeps the later date
    EXPECT_EQ(g.prefs->committed().at("rateDate"), engine::MemoryPrefs::Value{std::string("12/23/2026 18:30:00")});
    EXPECT_NE(g.find("RateUs"), nullptr);  // submitting leaves the prompt open
    g.game().pressBack();
    g.advance(0.5);
    EXPECT_NE(g.find("RateUs"), nullptr);  // and so does the back key
    EXPECT_EQ(g.scene(), "Dashboard");
}

// The lobby's rate entry and the prompt's submit open the store page, or say why they cannot; the
// player is thanked only after rating in the prompt (a star chosen, then submit).
TEST(Rate, TheStorePageOpensOrAToastSaysThereIsNoneAndThanksFollowOnlyARating) {
    const std::string none = lobbyui::kNoStorePage, thanks = "Thank you for rating!";
    struct Case {
        const char* how;  // "menu", "submit" (no star chosen) or "star" (a star, then submit)
        const char* link;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"menu", "", {none}},
        {"menu", "http://127.0.0.1:9/game", {}},
        {"submit", "", {none}},
        {"submit", "http://127.0.0.1:9/game", {}},
        {"star", "", {thanks + " " + none}},
        {"star", "http://127.0.0.1:9/game", {thanks}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " link '" + c.link + "'");
        LobbyGame g({{"rate", 1}});
        openLobby(g);
        g.gs().androidAppLink = c.link;
        const size_t before = g.platform->toasts.size();
        if (std::string(c.how) == "menu") {
            g.tap("Menu_rate");
        } else {
            g.gs().rateUsPrefeb(DashboardUI::Inst->node());
            g.advance(0.6);
            if (std::string(c.how) == "star") g.tap("Star3");
            EXPECT_EQ(g.platform->toasts.size(), before);  // a star alone thanks nobody yet
            g.tap("Submit");
        }
        g.advance(0.1);
        const bool hasLink = *c.link != '\0';
        EXPECT_EQ(g.platform->openedUrls, hasLink ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        std::vector<std::string> shown;
        for (size_t i = before; i < g.platform->toasts.size(); ++i) shown.push_back(g.platform->toasts[i].text);
        EXPECT_EQ(shown, c.toasts);
    }
}

TEST(Settings, RobotsStrengthAndHintsAreStoredAtOnceAndReadAtTheNextStart) {
    LobbyGame g;
    openLobby(g);
    EXPECT_EQ(g.gs().robotStrength, RobotStrength::Standard);  // the default robots
    EXPECT_FALSE(g.gs().hintsOn);                              // hints off until turned on
    g.tap("Menu_setting");
    g.advance(0.6);
    ASSERT_TRUE(SettingUI::Inst);
    SettingUI& s = *SettingUI::Inst;
    EXPECT_EQ(s.robotsText->text, "Standard");
    EXPECT_EQ(s.hintImage->sprite, s.toggleSprite[1]);
    // The button goes round the three strengths.
    const struct { const char* label; RobotStrength strength; int stored; } steps[] = {
        {"Strong", RobotStrength::Strong, 2}, {"Easy", RobotStrength::Easy, 0}, {"Standard", RobotStrength::Standard, 1}};
    for (const auto& step : steps) {
        g.tap("Robots");
        EXPECT_EQ(s.robotsText->text, step.label);
        EXPECT_EQ(g.gs().robotStrength, step.strength);
        EXPECT_EQ(g.prefs->committed().at("robotStrength"), engine::MemoryPrefs::Value{step.stored});
    }
    g.tap("Robots");
    g.tap("Hints");
    EXPECT_TRUE(g.gs().hintsOn);
    EXPECT_EQ(s.hintImage->sprite, s.toggleSprite[0]);
    EXPECT_EQ(g.prefs->committed().at("hints"), engine::MemoryPrefs::Value{1});

    // The next start reads them back.
    g.restart();
    openLobby(g);
    EXPECT_EQ(g.gs().robotStrength, RobotStrength::Strong);
    EXPECT_TRUE(g.gs().hintsOn);
}

TEST(Settings, UnknownStoredRobotsAndHintsReadAsTheDefaults) {
    LobbyGame g({{"robotStrength", 7}, {"hints", 3}});
    openLobby(g);
    EXPECT_EQ(g.gs().robotStrength, RobotStrength::Standard);
    EXPECT_FALSE(g.gs().hintsOn);
}
