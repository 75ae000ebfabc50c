#pragma once
// A hand the last run left unfinished (a quit, a crash, a kill, a power cut): found in the
// history at start, then either rebuilt at the table or settled as left.
//
// The rule for the chips: the game saves the balances, with the id of the hand whose boot they
// hold (GS::handInPlay), right after every boot and right after every end. So at start:
//   - the newest hand unfinished and its id saved: its boot is in the saved balance and is not
//     taken again; a different id (or none): the save predates the deal and the boot is taken now,
//     once, by the rebuilt hand or by the settlement;
//   - an unfinished hand was never paid: the payout and its record are written in the same
//     frame, so a hand's winnings can only come from its end, after it is resumed;
//   - the saved id naming a hand the history has finished: the kill fell between the end's
//     record and its save, and the balance is put back to the one the end recorded.
#include <optional>
#include <string>

#include "engine/HandLedger.h"

class GS;
namespace engine { class Node; }

namespace hand_resume {

// The table a record was played at, read from its table text ("classic 2 seats").
struct TableKind {
    bool noKnock = false;
    int players = 2;
};
std::optional<TableKind> tableKindOf(const std::string& table);

// The robots play as they did in the record (standard for a record without strengths): the table
// the record opens takes its strength as a private table's own choice.
void useRecordedStrength(GS& gs, const engine::HandRecord& hand);

// The newest hand of the history when it is unfinished.
std::optional<engine::HandRecord> unfinishedHand(const engine::HandLedger& ledger);
// Why this hand cannot be rebuilt (empty when it can): a development deal, an unreadable table,
// a deck its seed does not deal.
std::string refusal(const engine::HandRecord& hand);
// The saved balances hold this hand's boot.
bool startSaved(const GS& gs, const engine::HandRecord& hand);

// Seats the hand's table and opens it rebuilt. False (nothing changed) when it cannot be.
bool resume(GS& gs, const engine::HandRecord& hand);
// Settles the hand as if the player had left the table: the boot stays paid (taken now when the
// save did not hold it) and the history records it as left.
void settle(GS& gs, engine::HandLedger& ledger, const engine::HandRecord& hand);
// A kill between a hand's recorded end and its save: the saved balance goes back to the end's.
// True when something was repaired.
bool repairLostEnd(GS& gs, const engine::HandLedger& ledger);

// The lobby's first opening in a run: repairs a lost end, then asks about an unfinished hand
// (or, for one that cannot be rebuilt, says so and settles it). True when it asked.
bool offer(engine::Node& lobby);
// The question on screen, for a driver without a pointer (headless play): answers it.
bool promptOpen();
void answer(bool resumeIt);

}  // namespace hand_resume
