// The profile screen opened from the lobby: statistics, the name editor and the avatar choice.
#include <gtest/gtest.h>

#include <functional>

#include "LobbyGame.h"
#include "engine/KeyFocus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lobby/DashboardUI.h"
#include "lobby/ProfileUI.h"
#include "widgets/LobbyWidgets.h"

namespace {
ProfileUI& openProfile(LobbyGame& g) {
    g.load("Dashboard");
    g.advance(0.8);
    g.tap("Menu_profile");
    g.advance(0.6);
    EXPECT_TRUE(ProfileUI::Inst);
    return *ProfileUI::Inst;
}
}  // namespace

TEST(Profile, ShowsTheChosenModesStatistics) {
    LobbyGame g({{"totalKnockPlay", 9}, {"totalKnockWin", 7}, {"totalNoKnockPlay", 4}});
    ProfileUI& p = openProfile(g);
    EXPECT_EQ(p.winPerTxt->text, "77 %");
    EXPECT_EQ(p.playedTxt->text, "9");
    EXPECT_EQ(p.winTxt->text, "7");
    EXPECT_EQ(p.ModeButtons[0]->sprite, p.ModeButtonSprites[1]);
    g.tap("NoKnockTab");
    EXPECT_EQ(p.winPerTxt->text, "0 %");
    EXPECT_EQ(p.playedTxt->text, "4");
    EXPECT_EQ(p.ModeButtons[1]->sprite, p.ModeButtonSprites[1]);
    EXPECT_EQ(p.ModeButtons[0]->sprite, p.ModeButtonSprites[0]);
}

TEST(Profile, EditingTheNameFiltersItAndRefreshesTheLobby) {
    LobbyGame g;
    ProfileUI& p = openProfile(g);
    g.tap("NameEdit");
    ASSERT_TRUE(p.nameInput->node().activeSelf());
    EXPECT_EQ(p.editBtn->text, "Okay");
    p.nameInput->setText("");
    for (const char* typed : {"J", "o", "_", "h", "n", "!"}) p.nameInput->appendText(typed);
    EXPECT_EQ(p.nameInput->text(), "John");
    g.tap("NameEdit");
    EXPECT_FALSE(p.nameInput->node().activeSelf());
    EXPECT_EQ(p.editBtn->text, "Edit");
    EXPECT_EQ(g.gs().myProfile.UserName, "John");
    g.advance(0.2);
    EXPECT_EQ(DashboardUI::Inst->userName->text, "John");
}

TEST(Profile, AvatarChoiceIsBoundedAndStoredAtOnce) {
    LobbyGame g;
    ProfileUI& p = openProfile(g);
    EXPECT_FALSE(p.profileBtn[0]->interactable);
    EXPECT_TRUE(p.profileBtn[1]->interactable);
    g.tap("NextAvatar");
    EXPECT_EQ(g.gs().profilePicIndex, 1);
    EXPECT_EQ(g.prefs->committed().at("profilePicIndex"), engine::MemoryPrefs::Value{1});
    EXPECT_EQ(DashboardUI::Inst->profilePic->sprite, g.gs().user_pic[1]);
    EXPECT_TRUE(p.profileBtn[0]->interactable);

    const int last = static_cast<int>(g.gs().user_pic.size()) - 1;
    for (int i = 1; i < last + 3; ++i) g.tap("NextAvatar");
    EXPECT_EQ(g.gs().profilePicIndex, last);
    EXPECT_FALSE(p.profileBtn[1]->interactable);

    g.game().pressBack();  // closes like the close button; the choice stays
    g.advance(0.5);
    EXPECT_FALSE(ProfileUI::Inst);
    EXPECT_EQ(g.prefs->committed().at("profilePicIndex"), engine::MemoryPrefs::Value{last});
}

TEST(Profile, EnterSavesTheNameWhichIsBoundedAndSurvivesARestart) {
    LobbyGame g;
    ProfileUI& p = openProfile(g);
    g.tap("NameEdit");
    p.nameInput->setText("");
    for (const char* typed : {"Ann", "\xc3\xa9", "-Marie", "_", " Okonkwo-Smith"}) p.nameInput->appendText(typed);
    EXPECT_EQ(p.nameInput->text(), "Ann-Marie Okon");  // 14 characters fit the name panel
    g.eng().input().keyEnter();
    g.advance(0.1);
    EXPECT_FALSE(p.nameInput->node().activeSelf());
    EXPECT_EQ(p.editBtn->text, "Edit");
    EXPECT_EQ(g.gs().myProfile.UserName, "Ann-Marie Okon");
    g.gs().SaveData();  // what a pause or quit does
    g.restart();
    g.load("Dashboard");
    EXPECT_EQ(g.gs().myProfile.UserName, "Ann-Marie Okon");
}

// A pop-up over the name field while it is being typed in (the keys page on F1, the statistics):
// the typing, the Backspace and the Enter no longer reach the field under it.
TEST(Profile, AFieldUnderAPopUpTakesNoTyping) {
    struct Case {
        const char* over;
        std::function<void(LobbyGame&)> open;
        const char* screen;
    };
    const Case cases[] = {
        {"keys page", [](LobbyGame& g) { g.game().key(engine::Input::Key::Help); }, "KeyHelpUI"},
        {"statistics", [](LobbyGame& g) { g.gs().statisticsPrefeb(lobbyui::popupParent()); }, "StatisticsUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        LobbyGame g;
        ProfileUI& p = openProfile(g);
        const std::string before = g.gs().myProfile.UserName;
        g.tap("NameEdit");
        g.eng().input().textInput("Jo");
        g.advance(0.1);
        ASSERT_EQ(p.nameInput->text(), before + "Jo");  // typing reaches the open field
        c.open(g);
        g.advance(0.6);
        ASSERT_NE(g.find(c.screen), nullptr);
        g.eng().input().textInput("hn");
        g.eng().input().keyBackspace();
        g.advance(0.1);
        EXPECT_EQ(p.nameInput->text(), before + "Jo");
        g.eng().input().keyEnter();
        g.advance(0.1);
        EXPECT_TRUE(p.nameInput->node().activeSelf());  // the name is not saved from under the pop-up
        EXPECT_EQ(g.gs().myProfile.UserName, before);
        EXPECT_NE(g.find(c.screen), nullptr);
        // Closed, the profile is typed in again once the field is tapped.
        g.game().pressBack();
        g.advance(0.8);
        ASSERT_EQ(g.find(c.screen), nullptr);
        g.tap(p.nameInput->node());
        g.eng().input().textInput("e");
        g.eng().input().keyEnter();
        g.advance(0.1);
        EXPECT_EQ(g.gs().myProfile.UserName, before + "Joe");
    }
}

// With the name field open but the keyboard ring on another control, Enter presses that control.
TEST(Profile, EnterOnTheRingsControlPressesItWhileTheNameFieldIsOpen) {
    LobbyGame g;
    ProfileUI& p = openProfile(g);
    const std::string before = g.gs().myProfile.UserName;
    g.tap("NameEdit");
    g.eng().input().textInput("Jo");
    engine::KeyFocus& focus = g.eng().keyFocus();
    for (int i = 0; i < 20 && !(focus.ringVisible() && focus.focused() && focus.focused()->name() == "StatisticsBtn"); ++i)
        g.game().key(engine::Input::Key::Tab);  // the first Tab ends the edit
    ASSERT_EQ(focus.focused()->name(), "StatisticsBtn");
    g.game().key(engine::Input::Key::Enter);
    g.advance(0.6);
    EXPECT_NE(g.find("StatisticsUI"), nullptr);
    EXPECT_TRUE(p.nameInput->node().activeSelf());
    EXPECT_EQ(g.gs().myProfile.UserName, before);
}
