#pragma once
// Hi-Lo's arithmetic: the multiplier's range, the value a card is shown and judged with, the guess,
// the win, the draw range and the cleaning of the typed stake.
#include <cstddef>
#include <cstdint>
#include <string>

namespace hilo_rules {

// The multiplier X of a game: drawn from this range, both ends included.
inline constexpr int32_t kMinMultiplier = 3, kMaxMultiplier = 6;
// The longest stake text: 15 digits stay far below the largest chip amount even times X.
inline constexpr size_t kMaxStakeDigits = 15;

// The value a card is shown with and judged by: an ace counts 14, above the king.
int32_t shownValue(int32_t cardValue);
// Whether a guess is right: "low" wins when the new card is lower than the card to beat, "high"
// when it is higher, both by their shown values.
bool guessIsRight(bool guessedLow, int32_t beatShown, int32_t newShown);
// What a won game pays: stake times X, held at the largest chip amount instead of overflowing.
int64_t winAmount(int64_t stake, int32_t multiplier);
// The heading over the table: what a won game multiplies the stake by, or, before a stake has
// drawn a multiplier (anything below 1), the prompt to enter one.
std::string multiplierHeading(int32_t multiplier);
inline constexpr const char* kStakePrompt = "Enter a stake and press Play Now";
// Guesses still needed, never below 0.
int32_t guessesLeft(int32_t multiplier, int32_t guessesMade);
// The last picture index a draw may return: every one of the pictures can come up.
int32_t lastDrawIndex(size_t pictures);

// The stake text after cleaning, and what the player is told about what was removed.
struct CleanStake {
    std::string text;     // digits only, no leading zeros, at most kMaxStakeDigits
    std::string message;  // empty when nothing had to change
};
CleanStake cleanStakeText(const std::string& typed);
// The stake a cleaned text stands for; 0 for an empty text.
int64_t stakeValue(const std::string& cleaned);

// The messages the cleaning gives.
inline constexpr const char* kDigitsOnly = "The stake takes digits only.";
inline constexpr const char* kTooLong = "The stake has at most 15 digits.";

}  // namespace hilo_rules
