#pragma once
// The table's rules as named pure predicates: the automatic win, the ranking and the payouts at the
// end of a hand, the robot's choice at the end of its turn, what makes a meld spreadable and when the
// player may act. The views call these; the tests check them without a scene.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "cards/CARD.h"
#include "cards/ChipMath.h"
#include "cards/RobotMove.h"

namespace rules {

// --- the deal ------------------------------------------------------------------------------------
// A dealt hand wins at once with a deadwood under 14, or of exactly 49 or 50.
constexpr bool isAutomaticWin(int32_t deadwood) { return deadwood < 14 || deadwood == 49 || deadwood == 50; }

// --- melds ---------------------------------------------------------------------------------------
// Two or more cards of one suit stepping by one, or two or more of one value (a selection grows
// card by card while this holds).
inline bool isMeld(CardList cards) { return RobotMove::isValidSequence(cards) || RobotMove::isValidTrios(cards); }
// A meld the player may lay on the table: three cards or more.
inline bool isSpreadableMeld(const CardList& cards) { return cards.size() >= 3 && isMeld(cards); }

// --- ranking and payouts -------------------------------------------------------------------------
// Orders two or three entries by deadwood, lowest first (highest first for an automatic win), with
// the game's exchanges 0-1, 0-2, 1-2; ties keep their order. `deadwoodOf(entry)` gives
// std::optional<int32_t>: an entry without one is never exchanged.
template <class T, class DeadwoodOf>
void rankByDeadwood(std::vector<T>& entries, DeadwoodOf deadwoodOf, bool highestFirst) {
    auto exchange = [&](size_t a, size_t b) {
        if (a >= entries.size() || b >= entries.size()) return;
        const std::optional<int32_t> da = deadwoodOf(entries[a]), db = deadwoodOf(entries[b]);
        if (!da || !db) return;
        if (highestFirst ? *da < *db : *da > *db) std::swap(entries[a], entries[b]);
    };
    if (entries.size() >= 3) {
        exchange(0, 1);
        exchange(0, 2);
        exchange(1, 2);
    } else if (entries.size() == 2) {
        exchange(0, 1);
    }
}
// The winner's take: twice the boot after a knock or a tonk, three times otherwise.
inline int64_t winnerPayout(int64_t boot, bool knockOrTonk) {
    return chip_math::clamp128(static_cast<__int128>(boot) * (knockOrTonk ? 2 : 3));
}
// A knocker who did not win pays the boot once more; the balance does not go below zero.
inline int64_t balanceAfterKnockPenalty(int64_t balance, int64_t boot) {
    return std::max<int64_t>(0, chip_math::add(balance, -boot));
}
// What the result row shows for that knocker: the boot paid and the penalty, as one figure.
inline int64_t knockLossShown(int64_t boot) { return chip_math::clamp128(static_cast<__int128>(boot) * -2); }

// --- the robot's end of turn ------------------------------------------------------------------------
enum class RobotTurnEnd {
    Tonk,          // no deadwood left
    Knock,         // knocks now
    KnockCounted,  // knocks now, counted as a knock of choice
    Pass,          // the next player's turn
};
// After a robot discarded. `roll(lo, hi)` is the table's random draw, called in the game's order
// (only as far as the decision needs): in no-knock mode a robot knocks when the deck runs low, and
// otherwise now and then with a small deadwood while the deck is still full.
template <class Roll>
RobotTurnEnd robotTurnEnd(int32_t deadwood, int deckCount, int32_t knockCounter, bool noKnock, Roll&& roll) {
    if (deadwood == 0) return RobotTurnEnd::Tonk;
    if (deckCount < roll(3, 5) && noKnock) return RobotTurnEnd::Knock;
    if (deadwood >= roll(6, 10) || deckCount >= roll(6, 10) || roll(0, 10) > 4 || knockCounter != 0 || !noKnock)
        return RobotTurnEnd::Pass;
    return RobotTurnEnd::KnockCounted;
}

// --- when the player may act ---------------------------------------------------------------------
struct TurnState {
    bool dealing = false;    // cards are still being dealt
    bool myTurn = false;     // the player's turn
    bool cardTaken = false;  // the player drew this turn
    bool handOver = false;   // the hand has ended
    bool openCard = false;   // an open card lies on the pile
};
// Touch the hand's cards (raise, select, discard by tap).
constexpr bool mayTouchHand(const TurnState& s) { return !s.dealing && s.myTurn && !s.handOver; }
// Drag a hand card (only once the player drew).
constexpr bool mayDragCard(const TurnState& s) { return mayTouchHand(s) && s.cardTaken; }
// Draw from the deck or take the open card.
constexpr bool mayDraw(const TurnState& s) { return mayTouchHand(s) && !s.cardTaken && s.openCard; }

}  // namespace rules
