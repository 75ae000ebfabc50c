// The lobby played through taps on the headless engine: chip rules, table choice, the pop-up choice
// when the lobby opens, the sign-in prompt, the collect bonus and leaving a table.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LobbyGame.h"
#include "bonus/TimerController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "lobby/DashboardUI.h"
#include "lobby/PlayOnTableUI.h"
#include "lobby/PlayonTableCell.h"
#include "widgets/Preloader.h"
#include "lobby/PrivateTableUI.h"
#include "lobby/RateUs.h"
#include "bonus/FreeRoulleteUI.h"
#include "progression/LevelManager.h"
#include "progression/LevelUpPopup.h"
#include "services/LeaderboardManager.h"
#include "support/ScopedSettings.h"

namespace {

const char* const kNoChips = "You do not have enough chips to play!";
const char* const kPlayGames = "com.google.android.play.games";
const char* const kGplusToast = "Google play games required for save your game progress and data.";

LobbyGame::Stored withChips(int64_t chips) { return {{"userChip", std::to_string(chips)}}; }

template <class T>
std::vector<T*> all(LobbyGame& g) {
    return g.root().getComponentsInChildren<T>();
}

AlertUI* onlyAlert(LobbyGame& g) {
    auto alerts = all<AlertUI>(g);
    return alerts.size() == 1 ? alerts[0] : nullptr;
}

std::vector<int> shownSlots(AlertUI& a) {
    std::vector<int> out;
    for (int i = 0; i < AlertUI::kSlotCount; ++i)
        if (a.ButtonObjs[static_cast<size_t>(i)]->activeSelf()) out.push_back(i);
    return out;
}

// Taps a slot of the open alert once it has grown to full size.
void tapSlot(LobbyGame& g, AlertUI& a, int slot) {
    g.tap(*a.ButtonObjs[static_cast<size_t>(slot)]);
}

PlayonTableCell* row(LobbyGame& g, int64_t boot) {
    for (auto* c : all<PlayonTableCell>(g))
        if (c->_bootAmount == boot) return c;
    return nullptr;
}

engine::Node& closeButtonOf(engine::Component& screen) { return *screen.node().findDeep("Close"); }

}  // namespace

// --- play entries and their chip rule --------------------------------------------------------

TEST(LobbyPlay, QuickPlayAndPrivateNeedMoreThanTheSmallestStake) {
    struct Case { int64_t balance; const char* command; bool starts; int64_t boot; gameMode mode; };
    const Case cases[] = {
        {500, "knock", false, 0, gameMode::Classic},
        {500, "noknock", false, 0, gameMode::Classic},
        {500, "private", false, 0, gameMode::Classic},
        {501, "knock", true, 500, gameMode::Classic},
        {501, "noknock", true, 500, gameMode::NoKnock},
        {50000, "knock", true, 2000, gameMode::Classic},
        {50001, "noknock", true, 3000, gameMode::NoKnock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " " + c.command);
        LobbyGame g(withChips(c.balance));
        g.load("Dashboard");
        g.tap(std::string("Play_") + c.command);
        g.advance(0.8);
        if (c.starts) {
            EXPECT_EQ(g.scene(), "Playing");
            EXPECT_EQ(g.gs().boot_amount, c.boot);
            EXPECT_EQ(g.gs()._gameMode, c.mode);
            EXPECT_EQ(g.gs().myProfile.totalKnockPlay + g.gs().myProfile.totalNoKnockPlay, 1);
            continue;
        }
        EXPECT_EQ(g.scene(), "Dashboard");
        EXPECT_TRUE(all<PrivateTableUI>(g).empty());
        AlertUI* a = onlyAlert(g);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Title->text, "Alert");
        EXPECT_EQ(a->Msg->text, kNoChips);
        EXPECT_EQ(shownSlots(*a), std::vector<int>{2});
        tapSlot(g, *a, 2);
        g.advance(0.5);
        EXPECT_TRUE(all<AlertUI>(g).empty());
        EXPECT_EQ(g.gs().myProfile.userChip, c.balance);
        EXPECT_EQ(g.gs().boot_amount, 0);
    }
}

TEST(LobbyPlay, SeatChoiceFromTheTableListCarriesOverToQuickPlay) {
    LobbyGame g(withChips(50000));
    g.load("Dashboard");
    g.tap("Play_playontable");
    g.advance(0.8);
    auto lists = all<PlayOnTableUI>(g);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0]->playerTickMark[0]->activeSelf());
    EXPECT_FALSE(lists[0]->playerTickMark[1]->activeSelf());
    g.tap("Seats3");
    EXPECT_FALSE(lists[0]->playerTickMark[0]->activeSelf());
    EXPECT_TRUE(lists[0]->playerTickMark[1]->activeSelf());
    g.tap(closeButtonOf(*lists[0]));
    g.advance(0.6);
    EXPECT_TRUE(all<PlayOnTableUI>(g).empty());

    g.tap("Play_knock");
    g.advance(0.8);
    ASSERT_EQ(g.scene(), "Playing");
    EXPECT_EQ(g.gs().totalPlayer, 3);
    EXPECT_EQ(g.gs().roboDetails.size(), 2u);
}

TEST(LobbyTableList, ARowStartsOnlyWhenTheBalanceIsAboveItsBoot) {
    struct Case { int64_t balance, boot; bool starts; };
    const Case cases[] = {{1000, 1000, false}, {1001, 1000, true}, {1000, 100000, false}, {100001, 100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " at " + std::to_string(c.boot));
        LobbyGame g(withChips(c.balance));
        g.load("Dashboard");
        g.tap("Play_playontable");
        g.advance(0.8);
        EXPECT_EQ(all<PlayonTableCell>(g).size(), PlayOnTableUI::playOnTableBoot.size());
        g.tap("NoKnock");  // the mode choice applies to the table the row starts
        PlayonTableCell* r = row(g, c.boot);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->bootAmount->text, GS::FormatNumber(c.boot));
        g.tap(r->node());
        g.advance(0.8);
        if (c.starts) {
            EXPECT_EQ(g.scene(), "Playing");
            EXPECT_EQ(g.gs().boot_amount, c.boot);
            EXPECT_EQ(g.gs()._gameMode, gameMode::NoKnock);
            EXPECT_EQ(g.gs().myProfile.totalNoKnockPlay, 1);
        } else {
            EXPECT_EQ(g.scene(), "Dashboard");
            AlertUI* a = onlyAlert(g);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->Msg->text, kNoChips);
            EXPECT_EQ(g.gs().boot_amount, 0);
        }
    }
}

TEST(LobbyPrivateTable, SliderIsBoundedByTheBalanceAndStartsAtTheLastBoot) {
    struct Case { int64_t balance, lastBoot; float max, start; const char* shown; };
    const Case cases[] = {
        {1000, 0, 1, 0, "500"},           // a fresh run opens at the smallest stake
        {75000, 100000, 13, 13, "75,000"},  // the last boot is above the balance: the maximum
        {75000, 3000, 13, 3, "3,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        LobbyGame g(withChips(c.balance));
        g.load("Dashboard");
        g.gs().boot_amount = c.lastBoot;
        g.tap("Play_private");
        g.advance(0.8);
        PrivateTableUI* p = PrivateTableUI::Inst.get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->betSlider->minValue, 0);
        EXPECT_EQ(p->betSlider->maxValue, c.max);
        EXPECT_EQ(p->betSlider->value(), c.start);
        EXPECT_EQ(p->bootValueTxt->text, c.shown);
    }
}

TEST(LobbyPrivateTable, PlayingAtTheTopOfTheSliderStakesTheWholeBalance) {
    LobbyGame g(withChips(1000));
    g.load("Dashboard");
    g.tap("Play_private");
    g.advance(0.8);
    PrivateTableUI* p = PrivateTableUI::Inst.get();
    ASSERT_NE(p, nullptr);
    g.tap("Seats3");
    p->betSlider->setValue(5);  // dragged past the end: held at the balance
    EXPECT_EQ(p->betSlider->value(), 1);
    EXPECT_EQ(p->bootValueTxt->text, "1,000");
    EXPECT_EQ(g.gs().boot_amount, 1000);
    g.tap(*p->node().findDeep("Play"));
    g.advance(0.8);
    EXPECT_EQ(g.scene(), "Playing");
    EXPECT_EQ(g.gs().boot_amount, 1000);
    EXPECT_EQ(g.gs().totalPlayer, 3);
}

TEST(LobbyPrivateTable, ItsRobotsStrengthHoldsForItsTableOnly) {
    LobbyGame g(withChips(100000));
    g.load("Dashboard");
    g.gs().robotStrength = RobotStrength::Easy;  // the setting
    g.tap("Play_private");
    g.advance(0.8);
    PrivateTableUI* p = PrivateTableUI::Inst.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->strength, RobotStrength::Easy);  // starts at the setting
    EXPECT_TRUE(p->strengthTickMark[0]->activeSelf());
    g.tap("RobotsStrong");
    EXPECT_TRUE(p->strengthTickMark[2]->activeSelf());
    EXPECT_FALSE(p->strengthTickMark[0]->activeSelf());
    EXPECT_FALSE(g.gs().tableStrength);  // chosen, not yet played
    g.tap(*p->node().findDeep("Play"));
    g.advance(0.8);
    EXPECT_EQ(g.scene(), "Playing");
    EXPECT_EQ(g.gs().strengthOf(1), RobotStrength::Strong);
    EXPECT_EQ(g.gs().robotStrength, RobotStrength::Easy);  // the setting stays
    // A quick-play table has the setting's robots again.
    g.load("Dashboard");
    g.advance(0.8);
    g.tap("Play_noknock");
    EXPECT_EQ(g.gs().strengthOf(1), RobotStrength::Easy);
}

// --- what the lobby offers when it opens ------------------------------------------------------

namespace {
struct Offers {
    int promotional = 0, moreGames = 0;
};

// Opens the lobby once from the splash, then returns to it from a table with every offer eligible.
void returnFromTable(LobbyGame& g, Offers& seen, bool levelUp) {
    GS& gs = g.gs();
    gs.fromSplash = false;
    gs._moreGames.resize(2);
    gs.moreGamePrefeb = [&seen](engine::Node& p) -> engine::Component& {
        ++seen.moreGames;
        return p.createChild("MoreGames").addComponent<engine::Component>();
    };
    gs.prompPrefeb = [&seen](engine::Node& p) -> engine::Component& {
        ++seen.promotional;
        return p.createChild("Promotional").addComponent<engine::Component>();
    };
    PromotionalDetail promo;
    promo.prob = 100;
    promo._promMainTex = {"promo_main"};
    promo._closeTex = {"promo_close"};
    gs.promotionalDetail = promo;
    LevelManager::Inst->isLevelUp = levelUp;
    g.load("Dashboard");
}
}  // namespace

TEST(LobbyOpening, APendingLevelUpIsTheOnlyOfferAfterATable) {
    LobbyGame g;
    g.load("Dashboard");
    Offers seen;
    returnFromTable(g, seen, true);
    EXPECT_TRUE(LevelUpPopup::Inst);
    EXPECT_EQ(seen.promotional, 0);
    EXPECT_EQ(seen.moreGames, 0);
    EXPECT_EQ(g.find("RateUs"), nullptr);
    EXPECT_EQ(g.eventCount("Promotional"), 0);
    EXPECT_EQ(g.gs().promotionalDetail->displayCount, 0);

    // Without the level-up the banner takes the turn, once per run.
    LevelUpPopup::Inst->node().destroy();
    returnFromTable(g, seen, false);
    EXPECT_EQ(seen.promotional, 1);
    EXPECT_EQ(g.eventCount("Promotional"), 1);
    EXPECT_EQ(g.gs().promotionalDetail->displayCount, 1);
    g.gs().fromSplash = false;
    g.load("Dashboard");
    EXPECT_EQ(seen.promotional, 1);
}

TEST(LobbyOpening, TheStoredRatingKeepsTheRatePromptAway) {
    for (bool rated : {false, true}) {
        SCOPED_TRACE(rated ? "rated" : "not rated");
        LobbyGame::Stored stored;
        if (rated) stored["rate"] = 1;
        LobbyGame g(stored);
        g.load("Dashboard");
        int prompts = 0;
        for (int i = 0; i < 60; ++i) {
            g.gs().fromSplash = false;
            g.load("Dashboard");
            prompts += g.find("RateUs") != nullptr;
        }
        if (rated) {
            EXPECT_EQ(prompts, 0);
            EXPECT_EQ(g.eventCount("RateUs"), 0);
        } else {
            // About one opening in seven offers it.
            EXPECT_GT(prompts, 0);
            EXPECT_LT(prompts, 30);
            EXPECT_EQ(g.eventCount("RateUs"), prompts);
        }
    }
}

TEST(LobbyOpening, LeavingTheLossFlagAndTheSplashFlagCleared) {
    LobbyGame g;
    g.load("Dashboard");
    EXPECT_FALSE(g.gs().fromSplash);
    g.gs().isLossgame = true;
    g.load("Dashboard");
    EXPECT_FALSE(g.gs().isLossgame);
}

// --- the play-games sign-in prompt ------------------------------------------------------------

TEST(LobbySignIn, StoredKeysDecideBetweenPromptSilentSignInAndNothing) {
    struct Case { const char* name; LobbyGame::Stored stored; bool prompt; int signIns; };
    const std::vector<Case> cases = {
        {"first run", {}, true, 0},
        {"signed in before", {{"playgames", 1}}, false, 1},
        {"declined", {{"playgames", 0}}, false, 0},
        {"declined, saved before", {{"playgames", 0}, {"sound", 1}}, false, 0},
        {"saved before, never asked", {{"sound", 1}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame g(c.stored);
        g.platform->installedApps = {kPlayGames};
        g.load("Dashboard");
        g.advance(0.8);
        AlertUI* a = onlyAlert(g);
        EXPECT_EQ(a != nullptr, c.prompt);
        if (a) {
            EXPECT_EQ(a->Title->text, "Google play SignIn");
            EXPECT_EQ(a->Msg->text,
                      "Sign in with your Google play games account to safeguard your progress of game data,\n"
                      "Do it later from settings.");
            EXPECT_EQ(shownSlots(*a), (std::vector<int>{5, 6}));
        }
        EXPECT_EQ(LeaderboardManager::Inst->signInRequests, c.signIns);
        EXPECT_EQ(g.toastCount(kGplusToast), 0);
    }
}

TEST(LobbySignIn, DecliningIsRememberedAcrossStarts) {
    LobbyGame g;
    g.platform->installedApps = {kPlayGames};
    g.load("Dashboard");
    g.advance(0.8);
    AlertUI* a = onlyAlert(g);
    ASSERT_NE(a, nullptr);
    tapSlot(g, *a, 5);
    EXPECT_EQ(g.prefs->committed().at("playgames"), engine::MemoryPrefs::Value{0});
    g.advance(0.5);
    EXPECT_TRUE(all<AlertUI>(g).empty());

    g.restart();
    g.platform->installedApps = {kPlayGames};
    g.load("Dashboard");
    g.advance(0.8);
    EXPECT_TRUE(all<AlertUI>(g).empty());
    EXPECT_EQ(LeaderboardManager::Inst->signInRequests, 0);
}

TEST(LobbySignIn, WithoutThePlayGamesAppTheToastComesOnTheFirstAndSixthStartOnly) {
    LobbyGame g;
    std::vector<int> toasts;
    for (int start = 1; start <= 7; ++start) {
        if (start > 1) g.restart();
        g.load("Dashboard");
        g.advance(0.8);
        toasts.push_back(g.toastCount(kGplusToast));
        EXPECT_TRUE(all<AlertUI>(g).empty());
        EXPECT_EQ(LeaderboardManager::Inst->signInRequests, 0);
    }
    EXPECT_EQ(toasts, (std::vector<int>{1, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(g.prefs->committed().at("GplusCount"), engine::MemoryPrefs::Value{7});
}

// --- collect bonus ----------------------------------------------------------------------------

TEST(LobbyCollectBonus, CreditsAtOnceCountsUpAndToastsTwoSecondsLater) {
    LobbyGame g(withChips(50000));
    g.load("Dashboard");
    DashboardUI& lobby = *DashboardUI::Inst;
    EXPECT_EQ(lobby.bonus_txt->text, "01:00");
    EXPECT_FALSE(lobby.bonusBtn1->interactable);
    g.advance(61);
    g.advance(0.6);  // the button rises
    ASSERT_TRUE(lobby.isopen);
    ASSERT_TRUE(lobby.bonusBtn1->interactable);
    EXPECT_TRUE(lobby.shineEffect->activeSelf());
    EXPECT_EQ(lobby.bonus_txt->text, "");

    const std::string toast = "500 chips added to your account.";
    g.tap(lobby.bonusBtn1->node());
    EXPECT_EQ(g.gs().myProfile.userChip, 50500);
    EXPECT_EQ(g.eventCount("BONUS"), 1);
    EXPECT_EQ(TimerController::Inst->_index, 1);
    EXPECT_EQ(lobby.bonus_txt->text, "02:00");
    g.advance(0.3);
    EXPECT_NE(g.find("Coin"), nullptr);
    EXPECT_NE(lobby.userChip->text, "50,500");

    // A second press while the coins fly changes nothing.
    g.tap(lobby.bonusBtn1->node());
    EXPECT_EQ(g.gs().myProfile.userChip, 50500);

    g.advance(1.5);  // 1.8 s after the press
    EXPECT_EQ(g.toastCount(toast), 0);
    g.advance(0.35);  // 2.15 s
    EXPECT_EQ(g.toastCount(toast), 1);
    EXPECT_EQ(lobby.userChip->text, "50,500");
    g.advance(1.6);  // the last coin has landed
    EXPECT_EQ(g.find("Coin"), nullptr);
    EXPECT_EQ(g.toastCount(toast), 1);
    EXPECT_EQ(g.gs().myProfile.userChip, 50500);
}

TEST(LobbyCollectBonus, AChangeWhileTheCounterCountsUpIsShownWhenItEnds) {
    LobbyGame g(withChips(50000));
    g.load("Dashboard");
    DashboardUI& lobby = *DashboardUI::Inst;
    g.advance(61.6);
    ASSERT_TRUE(lobby.isopen);
    g.tap(lobby.bonusBtn1->node());
    g.advance(0.5);
    g.gs().addChips(-100);  // a Hi-Lo stake taken while the coins fly
    g.advance(2.0);
    EXPECT_EQ(g.gs().myProfile.userChip, 50400);
    EXPECT_EQ(lobby.userChip->text, "50,400");
}

TEST(LobbyCollectBonus, TheCountdownKeepsTheClocksPaceWhateverTheAnimationSpeed) {
    // The animation speed runs the game's clocks faster or slower; "01:00" is still a minute.
    for (double speed : {3.0, 0.5}) {
        SCOPED_TRACE(speed);
        LobbyGame g(withChips(50000));
        g.load("Dashboard");
        g.eng().setSpeed(speed);  // as the play options set it
        ASSERT_EQ(g.eng().time().speed, speed);
        DashboardUI& lobby = *DashboardUI::Inst;
        g.advance(30);
        EXPECT_EQ(lobby.bonus_txt->text, "00:30");
        EXPECT_FALSE(lobby.isopen);
        g.advance(31);
        EXPECT_EQ(TimerController::Inst->_time, 0);
        EXPECT_TRUE(lobby.isopen);
    }
}

TEST(LobbyCoinFlight, TheLastLevelBonusCoinClosesTheLevelUpPopup) {
    LobbyGame g({{"rate", 1}, {"userChip", std::string("20000")}});
    g.load("Dashboard");
    LevelManager& levels = *LevelManager::Inst;
    levels.LastLevelUpData.BonusChips = 3000;
    levels.isLevelUp = true;
    g.gs().fromSplash = false;
    g.load("Dashboard");
    ASSERT_TRUE(LevelUpPopup::Inst);
    ASSERT_TRUE(g.game().runUntil([] { return LevelUpPopup::Inst->collected(); }, 5.0));
    EXPECT_EQ(g.gs().myProfile.userChip, 23000);  // credited when the flight starts
    EXPECT_NE(g.find("Coin"), nullptr);
    g.advance(3.2);  // the fourteenth coin leaves 1.3 s in and flies for 2 s
    EXPECT_FALSE(LevelUpPopup::Inst->closing());
    g.advance(0.2);
    ASSERT_TRUE(LevelUpPopup::Inst);
    EXPECT_TRUE(LevelUpPopup::Inst->closing());
    EXPECT_EQ(g.find("Coin"), nullptr);
    EXPECT_EQ(g.gs().myProfile.userChip, 23000);
}

// --- alerts -----------------------------------------------------------------------------------

TEST(LobbyAlert, WatchWithoutAVideoOrWithoutNetworkTellsWhyAndCloses) {
    struct Case { bool network; const char* command; int slot; const char* toast; double duration; };
    const Case cases[] = {
        {true, "watch", 11, "Reward based video not availble! Try after some times.", 3},
        {false, "watch", 11, "Please check your internet connection!", 2},
        {false, "gsign", 6, "Please check your internet connection!", 2},
    };
    ScopedSettings noVideos(noRewardedVideos());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.network ? " online" : " offline"));
        LobbyGame g;
        g.load("Dashboard");
        g.advance(0.8);
        g.platform->networkReachable = c.network;
        AlertUI& a = AlertUI::Open(DashboardUI::Inst->node(), "Watch Video", "", {1, c.slot});
        g.advance(0.8);
        tapSlot(g, a, c.slot);
        ASSERT_FALSE(g.platform->toasts.empty());
        EXPECT_EQ(g.platform->toasts.back().text, c.toast);
        EXPECT_EQ(g.platform->toasts.back().duration, c.duration);
        g.advance(0.5);
        EXPECT_TRUE(all<AlertUI>(g).empty());
    }
}

// --- splash and menu --------------------------------------------------------------------------

TEST(LobbySplash, OpensTheLobbyAfterItsWaits) {
    LobbyGame g;
    g.load("Splash");
    g.advance(0.9);
    ASSERT_TRUE(Preloader::Inst);
    EXPECT_FALSE(Preloader::Inst->node().activeSelf());
    g.advance(0.2);
    EXPECT_TRUE(Preloader::Inst->node().activeSelf());
    EXPECT_EQ(g.scene(), "Splash");
    g.advance(0.9);
    EXPECT_EQ(g.scene(), "Dashboard");
    EXPECT_TRUE(DashboardUI::Inst);
}

TEST(LobbyMenu, EveryPressIsReportedUnderItsUpperCaseName) {
    LobbyGame g({{"rate", 1}});  // so that reopening the lobby offers nothing over the buttons
    g.load("Dashboard");
    g.advance(0.8);
    for (const char* command : {"setting", "rules", "share", "rate", "leaderboard", "quest"}) {
        g.tap(std::string("Menu_") + command);
        g.advance(0.8);
        std::string upper = command;
        for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(g.eventCount(upper), 1) << command;
        g.load("Dashboard");  // closes whatever the press opened
    }
    ASSERT_EQ(g.platform->shares.size(), 1u);
    EXPECT_EQ(g.platform->shares[0].subject, g.platform->product + g.platform->versionText);
    EXPECT_EQ(g.platform->shares[0].file, g.gs().GameIconPath);
}

// --- the back key on the lobby's lists ------------------------------------------------------

// The back key closes each of these pop-ups as its close button does: with one button sound, and
// the choices made on it kept.
TEST(LobbyBackKey, ClosesTheListsLikeTheirCloseButton) {
    struct Case { const char* button; const char* screen; };
    const Case cases[] = {{"Menu_quest", "QuestPopup"},
                          {"Menu_achievement", "QuestPopup"},
                          {"Play_playontable", "PlayOnTableUI"},
                          {"Play_private", "PrivateTableUI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LobbyGame g(withChips(50000));
        g.load("Dashboard");
        g.tap(c.button);
        g.advance(1.2);
        ASSERT_NE(g.find(c.screen), nullptr);
        if (g.find("Seats3")) g.tap("Seats3");
        const std::string clip = g.gs()._Clips.at(0);
        auto clicks = [&] {
            int n = 0;
            for (const auto& p : g.game().audio().played) n += p.clip == clip;
            return n;
        };
        const int before = clicks();
        g.game().pressBack();
        g.advance(0.8);
        EXPECT_EQ(g.find(c.screen), nullptr);
        EXPECT_EQ(clicks(), before + 1);
        if (std::string(c.button).starts_with("Play_")) {
            EXPECT_EQ(g.gs().totalPlayer, 3);
        }
        g.game().pressBack();  // nothing left to close: the lobby stays
        g.advance(0.5);
        EXPECT_EQ(g.scene(), "Dashboard");
    }
}

// Every other pop-up: the back key presses its close button while one is shown, and does nothing
// where there is none (the daily wheel, a wheel still turning, an alert) or on the rate prompt, which
// closes only by its button: the screen stays, and so does the one under an alert.
TEST(LobbyBackKey, PressesTheCloseButtonWhereOneIsShownAndNothingElse) {
    struct Case {
        const char* name;
        LobbyGame::Stored stored;
        std::function<void(LobbyGame&)> open;
        std::vector<const char*> screens;  // open before the key, top last
        bool closesTop;
    };
    const LobbyGame::Stored dailySpinDue = {{"LaunchDate", std::string("12/22/2026 10:00:00")}, {"collectcount", 2}};
    const Case cases[] = {
        {"rate prompt", {}, [](LobbyGame& g) { g.gs().rateUsPrefeb(DashboardUI::Inst->node()); }, {"RateUs"}, false},
        {"hi-lo", withChips(50000), [](LobbyGame& g) { g.tap("Play_hilo"); }, {"HiLoGameScript"}, true},
        {"free spin", {}, [](LobbyGame& g) { FreeRoulleteUI::Create(DashboardUI::Inst->node()); }, {"FreeRoulleteUI"}, true},
        {"free spin while the wheel turns", {},
         [](LobbyGame& g) {
             FreeRoulleteUI::Create(DashboardUI::Inst->node()).SpinWeel();
         },
         {"FreeRoulleteUI"}, false},
        {"daily wheel", dailySpinDue, [](LobbyGame&) {}, {"RouleteUI"}, false},
        {"alert over the free chips", {},
         [](LobbyGame& g) {
             g.tap("Menu_getchips");
             g.advance(0.8);
             g.tap("Reward");
         },
         {"EarnFreeChips", "AlertUI"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyGame g(c.stored);
        g.load("Dashboard");
        g.advance(0.2);
        c.open(g);
        g.advance(0.8);
        for (const char* s : c.screens) ASSERT_NE(g.find(s), nullptr) << s;
        g.game().pressBack();
        g.advance(1.0);
        EXPECT_EQ(g.find(c.screens.back()) == nullptr, c.closesTop);
        for (size_t k = 0; k + 1 < c.screens.size(); ++k) EXPECT_NE(g.find(c.screens[k]), nullptr) << c.screens[k];
    }
}
