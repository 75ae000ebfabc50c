#pragma once
// The Hi-Lo side game: the player stakes chips, a card is turned up, and they guess whether each
// next card is higher or lower. X right guesses in a row (X drawn from 3 to 6 per game) win X times
// the stake; the first wrong guess loses it. Played with the mouse, or the arrow keys for the guesses
// and Enter for the stake.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/CARD.h"
#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

class HiLoCard;

class HiLoGameScript : public PopupScreen {
public:
    static engine::Ref<HiLoGameScript> Inst;

    std::array<engine::Ref<engine::Button>, 2> btnList;  // 0 "high", 1 "low"; enabled together
    engine::Ref<engine::InputField> BetInputText;        // the stake typed by the player
    engine::Ref<engine::Text> winXText;                  // the multiplier label
    engine::Ref<engine::Text> BetAmountText;             // the running game's stake
    engine::Ref<engine::Text> WinAmountText;             // the possible win
    engine::Ref<engine::Text> AvailableCountText;        // guesses still needed, "3X"
    engine::Ref<engine::Text> lossText;                  // the loss message
    engine::Ref<engine::Node> stockCardRef;              // where each new card is turned up
    engine::Ref<engine::Node> westCardRef;               // where the card to beat lies
    engine::Ref<engine::Node> CardContainer;             // parent of the card views
    engine::Ref<engine::Node> BetSelection;              // the stake-entry panel
    engine::Ref<engine::Node> GameInfoObj;               // the running game's panel
    engine::Ref<engine::Node> ResetBtn;                  // back to stake entry after a loss
    int64_t betAmount = 0;                               // the stake
    int32_t cardCount = 0;                               // guesses made in this game
    std::optional<CARD> lastCard;                        // the card to beat; none between games
    std::vector<engine::Ref<HiLoCard>> CardList;         // every card view of the game
    engine::Ref<HiLoCard> CurrentCardCell;               // the newest card view
    bool lastCardIsHigh = false;                         // true when the last guess was "low"

    // Builds the screen as the top child of `parent`.
    static HiLoGameScript& Create(engine::Node& parent);
    // "playnow", "high", "low", "reset", "close"; other commands do nothing.
    void HiLoButtons(const std::string& command);
    // Starts a game with the typed stake.
    void onPlayNow();
    // A card from all 52 faces: the first of a game, or one whose value differs from `prev`'s. An
    // ace is shown and counted as 14.
    CARD GetRandomizeCard(bool isFirst, const std::optional<CARD>& prev);
    // Turns up the next card for a guess (true for "low").
    void DisplayCardOnStockHolder(bool isLow);
    // The fade of the first card, and of a guessed card (which judges the guess at full opacity).
    void CardValueUpdateAlphaForFirstCard(float alpha);
    void CardValueUpdateAlpha(float alpha);
    // The halves of the win animation.
    void onRotateCompletedAnim(HiLoCard& card);
    void onCompletedAnim(bool isNext);
    // Enables or disables both guess buttons.
    void ButtonInteractable(bool on);
    // Back to stake entry.
    void resetGame();
    // Fades out and closes; a game in progress is abandoned.
    void onCloseScreen() override;
    void CloseScreen();

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    HiLoCard& dealCard(const CARD& card, engine::Node& at);
    void judgeGuess();
    void onStakeTyped();
    bool guessesEnabled() const;
    // Pays a won game once: when its last card lands, or when the screen goes before it has.
    void payWin();
    bool judging_ = false;
    bool winPending_ = false;  // the last guess of the game was right; the win is not paid yet
};
