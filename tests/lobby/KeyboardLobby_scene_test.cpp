// Every lobby screen opened and closed with the keyboard alone: Tab to its button, Enter, then
// Escape or the close button reached with Tab.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/KeyFocus.h"
#include "lobby/LobbyGame.h"
#include "widgets/KeyHelpUI.h"

namespace {

using Key = engine::Input::Key;

std::string focusedName(LobbyGame& g) {
    engine::Node* f = g.eng().keyFocus().focused();
    return f && g.eng().keyFocus().ringVisible() ? f->name() : "";
}

// Tabs until the focus is on a control of that name; false when a full round never finds it.
bool tabTo(LobbyGame& g, const std::string& name, int most = 40) {
    for (int i = 0; i < most; ++i) {
        if (focusedName(g) == name) return true;
        g.game().key(Key::Tab);
    }
    return focusedName(g) == name;
}

TEST(KeyboardLobby, EveryScreenOpensAndClosesWithKeysOnly) {
    struct Case { const char* button; const char* screen; };
    const Case cases[] = {
        {"Menu_profile", "ProfileUI"},     {"Menu_setting", "SettingUI"},  {"Menu_rules", "HelpUI"},
        {"Menu_quest", "QuestPopup"},   {"Menu_achievement", "QuestPopup"},
        {"Menu_getchips", "EarnFreeChips"}, {"Play_hilo", "HiLoGameScript"}, {"Play_playontable", "PlayOnTableUI"},
        {"Play_private", "PrivateTableUI"},
    };
    // A stored sound switch: the lobby opens without the sign-in question.
    LobbyGame g({{"userChip", std::string("50000")}, {"sound", 1}});
    g.load("Dashboard");
    g.advance(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(g.find(c.screen), nullptr);
        ASSERT_TRUE(tabTo(g, c.button));
        g.game().key(Key::Enter);
        g.advance(0.8);
        ASSERT_NE(g.find(c.screen), nullptr);
        // The focus moved onto the screen that opened.
        ASSERT_NE(g.eng().keyFocus().focused(), nullptr);
        EXPECT_TRUE(g.eng().keyFocus().focused()->isChildOf(*g.find(c.screen)));
        // Escape closes what the back key closes; the rest close by their close button.
        g.game().pressBack();
        g.advance(0.8);
        if (g.find(c.screen)) {
            ASSERT_TRUE(tabTo(g, "Close") || tabTo(g, "closeButton"));
            g.game().key(Key::Enter);
            g.advance(0.8);
        }
        EXPECT_EQ(g.find(c.screen), nullptr);
        EXPECT_EQ(g.scene(), "Dashboard");
        // Back in the lobby, the focus is back on the button that opened the screen.
        EXPECT_EQ(focusedName(g), c.button);
    }
}

TEST(KeyboardLobby, F1OpensTheKeysPageAnywhereAndEscapeClosesIt) {
    LobbyGame g({{"sound", 1}});
    g.load("Dashboard");
    g.advance(1);
    g.game().key(Key::Help);
    g.advance(0.6);
    ASSERT_NE(g.find("KeyHelpUI"), nullptr);
    g.game().key(Key::Help);  // one page at a time
    g.advance(0.6);
    EXPECT_EQ(g.root().getComponentsInChildren<KeyHelpUI>().size(), 1u);
    g.game().pressBack();
    g.advance(0.8);
    EXPECT_EQ(g.find("KeyHelpUI"), nullptr);
}

}  // namespace
