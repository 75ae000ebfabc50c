// Hi-Lo played through its buttons and keys: stakes, guesses, the ace, the payout, the draw.
#include <set>

#include <gtest/gtest.h>

#include "bonus/HiLoCard.h"
#include "bonus/HiLoGameScript.h"
#include "bonus/HiLoRules.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lobby/DashboardUI.h"
#include "lobby/LobbyGame.h"
#include "widgets/AlertUI.h"

namespace {

const std::string kStakePromptText = hilo_rules::kStakePrompt;

class HiLo : public ::testing::Test {
protected:
    LobbyGame g{{{"userChip", std::string("10000")}}};

    HiLoGameScript& open(std::vector<std::string> faces = {}) {
        g.load("Dashboard");
        g.advance(0.2);
        if (!faces.empty()) {
            // A deck of chosen faces makes every draw known.
            g.gs().OriginalCard.clear();
            for (auto& f : faces) g.gs().OriginalCard.push_back(engine::Sprite{f});
        }
        g.tap("Play_hilo");
        g.advance(0.6);
        EXPECT_TRUE(HiLoGameScript::Inst);
        return *HiLoGameScript::Inst;
    }
    void stake(HiLoGameScript& h, const std::string& text) {
        h.BetInputText->setText("");
        h.BetInputText->appendText(text);
    }
    // Guesses and lets the card fade in (0.5 s) and, when right, fly onto the pile (1 s).
    void guess(const char* which) {
        g.tap(which);
        g.advance(1.6);
    }
    int64_t chips() { return g.gs().myProfile.userChip; }
    std::string alertMessage() {
        engine::Node* a = g.find("AlertUI");
        return a ? a->getComponent<AlertUI>()->Msg->text : std::string();
    }
};

}  // namespace

TEST_F(HiLo, ThreeRightGuessesPayThreeTimesTheStake) {
    HiLoGameScript& h = open({"L_5", "K_9"});  // the cards alternate 5, 9, 5, 9 …
    stake(h, "1000");
    g.tap("PlayNow");
    g.advance(0.6);
    const int32_t x = g.gs().HiLoRewardXChips;
    ASSERT_GE(x, 3);
    ASSERT_LE(x, 6);
    EXPECT_EQ(chips(), 9000);
    EXPECT_EQ(g.get("WinX").getComponent<engine::Text>()->text, std::to_string(x) + "X Chips");
    EXPECT_EQ(h.BetAmountText->text, "1,000");
    EXPECT_EQ(h.WinAmountText->text, GS::FormatNumber(1000 * x));
    EXPECT_EQ(h.AvailableCountText->text, std::to_string(x) + "X");
    EXPECT_EQ(g.toastCount("1,000 deduct from your account."), 1);
    for (int i = 0; i < x; ++i) {
        ASSERT_TRUE(h.lastCard);
        guess(h.lastCard->card_value == 5 ? "High" : "Low");
        if (i + 1 < x) {
            EXPECT_EQ(chips(), 9000) << "nothing is paid before the last guess";
            EXPECT_EQ(h.AvailableCountText->text, std::to_string(x - i - 1) + "X");
        }
    }
    EXPECT_EQ(chips(), 9000 + 1000 * x);
    EXPECT_EQ(alertMessage(), "You won " + std::to_string(1000 * x) + " chips in Hi-Lo game");
    EXPECT_TRUE(h.BetSelection->activeSelf());
    EXPECT_FALSE(h.lastCard);
    EXPECT_EQ(DashboardUI::Inst->userChip->text, GS::FormatNumber(9000 + 1000 * x));
}

TEST_F(HiLo, TheHeadingPromptsForAStakeUntilOneDrawsTheMultiplier) {
    g.load("Dashboard");
    g.advance(0.2);
    g.gs().HiLoRewardXChips = 5;  // left from a game played earlier
    g.tap("Play_hilo");
    g.advance(0.6);
    ASSERT_TRUE(HiLoGameScript::Inst);
    HiLoGameScript& h = *HiLoGameScript::Inst;
    const auto heading = [&] { return g.get("WinX").getComponent<engine::Text>()->text; };
    EXPECT_EQ(heading(), kStakePromptText);
    stake(h, "0");
    g.tap("PlayNow");
    g.advance(0.6);
    EXPECT_EQ(heading(), kStakePromptText) << "a refused stake draws nothing to show";
    stake(h, "100");
    g.tap("PlayNow");
    g.advance(0.6);
    EXPECT_EQ(heading(), std::to_string(g.gs().HiLoRewardXChips) + "X Chips");
}

TEST_F(HiLo, AWrongSecondGuessLosesTheWholeStake) {
    HiLoGameScript& h = open({"L_5", "K_9"});
    stake(h, "2500");
    g.tap("PlayNow");
    g.advance(0.6);
    guess(h.lastCard->card_value == 5 ? "High" : "Low");  // right
    guess(h.lastCard->card_value == 5 ? "Low" : "High");  // wrong
    EXPECT_EQ(h.lossText->text, "Sorry you lost ...");
    EXPECT_TRUE(h.ResetBtn->activeSelf());
    EXPECT_FALSE(h.btnList[0]->interactable);
    EXPECT_EQ(chips(), 7500);
    g.tap("High");  // the game is over: guesses do nothing
    g.advance(1.6);
    EXPECT_EQ(chips(), 7500);
    g.tap("Reset");
    EXPECT_TRUE(h.BetSelection->activeSelf());
    EXPECT_FALSE(h.GameInfoObj->activeSelf());
    EXPECT_EQ(h.lossText->text, "");
}

TEST_F(HiLo, AnAceIsJudgedAsTheHighCardItIsShownAs) {
    struct Case { const char* name; std::vector<std::string> faces; const char* first; const char* guessed; bool wins; };
    const Case cases[] = {
        {"high on an ace, a king comes", {"L_1", "K_13"}, "L_1", "High", false},
        {"low on an ace, a king comes", {"L_1", "K_13"}, "L_1", "Low", true},
        {"high on a king, an ace comes", {"L_1", "K_13"}, "K_13", "High", true},
        {"low on a king, an ace comes", {"L_1", "K_13"}, "K_13", "Low", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiLoGameScript& h = open(c.faces);
        stake(h, "100");
        // Redeal until the first card is the one the case needs.
        for (int i = 0; i < 50; ++i) {
            g.tap("PlayNow");
            g.advance(0.6);
            if (h.lastCard && h.lastCard->card_name == c.first) break;
            h.HiLoButtons("reset");
        }
        ASSERT_EQ(h.lastCard->card_name, c.first);
        if (c.first == std::string("L_1")) {
            EXPECT_EQ(h.lastCard->card_value, 14);
        }
        guess(c.guessed);
        EXPECT_EQ(h.lossText->text.empty(), c.wins);
        h.onCloseScreen();
        g.advance(0.5);
    }
}

TEST_F(HiLo, StakesAreCheckedBeforeAnyChipIsTaken) {
    HiLoGameScript& h = open();
    g.tap("PlayNow");
    EXPECT_EQ(g.toastCount("Please enter valid bet"), 1);
    stake(h, "0");
    g.tap("PlayNow");
    EXPECT_EQ(g.toastCount("Please enter valid bet"), 2);
    EXPECT_EQ(chips(), 10000);

    stake(h, "10001");
    g.tap("PlayNow");
    g.advance(1.0);
    EXPECT_EQ(alertMessage(), "You don't have enough chips");
    EXPECT_EQ(chips(), 10000);
    EXPECT_FALSE(h.GameInfoObj->activeSelf());
    g.tap(*g.find("AlertUI")->findDeep("Slot2"));
    g.advance(0.5);

    // Pasted text keeps its digits, with a word about the rest; leading zeros go.
    stake(h, "1,0x00");
    EXPECT_EQ(h.BetInputText->text(), "1000");
    EXPECT_EQ(g.toastCount(hilo_rules::kDigitsOnly), 1);
    stake(h, "0042");
    EXPECT_EQ(h.BetInputText->text(), "42");
    stake(h, "99999999999999999999999");
    EXPECT_EQ(h.BetInputText->text().size(), hilo_rules::kMaxStakeDigits);

    // The whole balance is a valid stake.
    stake(h, "10000");
    g.tap("PlayNow");
    g.advance(0.6);
    EXPECT_EQ(chips(), 0);
    EXPECT_TRUE(h.GameInfoObj->activeSelf());
}

TEST_F(HiLo, EveryOneOfTheFiftyTwoCardsCanComeUp) {
    HiLoGameScript& h = open();
    std::set<std::string> seen;
    for (int i = 0; i < 5000 && seen.size() < 52; ++i) seen.insert(h.GetRandomizeCard(true, std::nullopt).card_name);
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_TRUE(seen.count(g.gs().OriginalCard.back().name));
    // A later card never repeats the rank of the card to beat.
    CARD prev = h.GetRandomizeCard(true, std::nullopt);
    for (int i = 0; i < 500; ++i) {
        CARD next = h.GetRandomizeCard(false, prev);
        ASSERT_NE(next.card_value, prev.card_value);
        prev = next;
    }
}

TEST_F(HiLo, TheKeyboardPlaysAWholeGame) {
    HiLoGameScript& h = open({"L_5", "K_9"});
    stake(h, "500");
    g.eng().input().keyEnter();  // Enter in the stake field plays
    g.advance(0.6);
    ASSERT_TRUE(h.GameInfoObj->activeSelf());
    const int32_t x = g.gs().HiLoRewardXChips;
    for (int i = 0; i < x; ++i) {
        g.eng().input().keyPress(h.lastCard->card_value == 5 ? engine::Input::Key::Up : engine::Input::Key::Down);
        g.advance(1.6);
    }
    EXPECT_EQ(chips(), 9500 + 500 * x);
}

TEST_F(HiLo, KeysDoNothingBehindTheWinNotice) {
    HiLoGameScript& h = open({"L_5", "K_9"});
    stake(h, "500");
    g.eng().input().keyEnter();
    g.advance(0.6);
    const int32_t x = g.gs().HiLoRewardXChips;
    for (int i = 0; i < x; ++i) {
        g.eng().input().keyPress(h.lastCard->card_value == 5 ? engine::Input::Key::Up : engine::Input::Key::Down);
        g.advance(1.6);
    }
    ASSERT_EQ(alertMessage(), "You won " + std::to_string(500 * x) + " chips in Hi-Lo game");
    // The stake is still typed in the field under the notice: Enter must not stake it again.
    g.eng().input().keyEnter();
    g.advance(0.6);
    EXPECT_FALSE(h.GameInfoObj->activeSelf()) << "no game starts behind the notice";
    EXPECT_EQ(chips(), 9500 + 500 * x);
}

TEST_F(HiLo, ClosingWhileTheWinningCardStillFliesPaysTheWin) {
    HiLoGameScript& h = open({"L_5", "K_9"});
    stake(h, "500");
    g.tap("PlayNow");
    g.advance(0.6);
    const int32_t x = g.gs().HiLoRewardXChips;
    for (int i = 0; i + 1 < x; ++i) guess(h.lastCard->card_value == 5 ? "High" : "Low");
    g.tap(h.lastCard->card_value == 5 ? "High" : "Low");
    g.advance(0.7);  // the last card is up and judged right; it is still flying onto the pile
    ASSERT_EQ(chips(), 9500);
    h.HiLoButtons("close");
    g.advance(1.5);
    EXPECT_FALSE(HiLoGameScript::Inst);
    EXPECT_EQ(chips(), 9500 + 500 * x) << "the game was won before the screen closed";
}

TEST_F(HiLo, ClosingMidGameKeepsTheStakeLost) {
    HiLoGameScript& h = open({"L_5", "K_9"});
    stake(h, "700");
    g.tap("PlayNow");
    g.advance(0.6);
    h.HiLoButtons("close");
    g.advance(0.5);
    EXPECT_FALSE(HiLoGameScript::Inst);
    EXPECT_EQ(chips(), 9300);
}
