#pragma once
// The table's status line: one short sentence that tells the player what they can do now, or
// what the robot whose turn runs is doing. A pure function of a snapshot of the table, so it can
// never change a rule; the table fills the snapshot and shows the line.
#include <string>

// Everything the line reads apart from the robot's words: plain values, cheap to compare, so the
// table can tell every frame whether the line may have changed.
struct TableFacts {
    enum class Phase {
        Dealing,     // boot, deal and reveal
        PlayerTurn,  // the player's turn
        Waiting,     // the player has discarded; the next turn starts shortly
        RobotTurn,   // a robot plays
        Ended,       // a hand-ending sequence runs
    };
    Phase phase = Phase::Dealing;
    bool cardTaken = false;       // the player has drawn this turn
    bool openCard = false;        // an open card lies on the pile and may be taken
    int selected = 0;             // cards in the player's selection
    int hitMarkers = 0;           // hit markers on screen for the selected card
    bool knockTable = true;       // the player may knock at this table (Classic)
    bool knockUsable = false;     // the knock button can be pressed now
    int knockCounter = 0;         // the player's discards still needed before a knock

    bool operator==(const TableFacts&) const = default;
};

struct TableSituation : TableFacts {
    std::string robotName;        // the robot whose turn runs (RobotTurn)
    std::string robotDoing;       // what that robot has done so far this turn, or empty

    bool operator==(const TableSituation&) const = default;
};

// The words on the spread prompt the table shows while three or more cards are selected.
inline constexpr const char* kSpreadPrompt = "Tap here to spread cards";

// The line for a snapshot, e.g. "Your turn: draw from the deck or take the open card".
std::string statusLine(const TableSituation& s);
// The same line written over `out` (whose storage it reuses).
void writeStatusLine(const TableSituation& s, std::string& out);
// "Knock unlocks in 2 rounds" (empty when the knock is not locked or not at this table).
std::string knockLine(const TableSituation& s);
