#include "table/TableStatus.h"

#include <fmt/format.h>

namespace {

// What a turn in progress asks for, before the knock note.
const char* playerAction(const TableSituation& s) {
    if (s.hitMarkers > 0) return "Hit: click a marker to lay the card on that spread";
    // Only the prompt lays the spread down: the line names it by its own words.
    static const std::string spread = fmt::format("Spread: click \u201c{}\u201d to lay the selected cards down", kSpreadPrompt);
    if (s.selected >= 3) return spread.c_str();
    if (!s.cardTaken) {
        if (s.knockUsable) return s.openCard ? "Your turn: draw, take the open card or knock" : "Your turn: draw from the deck or knock";
        return s.openCard ? "Your turn: draw from the deck or take the open card" : "Your turn: draw from the deck";
    }
    if (s.knockUsable) return "Discard: drag a card to the pile or double-click it, or knock";
    return "Discard: drag a card to the pile or double-click it";
}

// The knock is locked at this table for a few more rounds: the knock note has words.
bool knockLocked(const TableSituation& s) { return s.knockTable && s.knockCounter > 0; }

void appendKnockLine(const TableSituation& s, std::string& out) {
    const fmt::format_int count(s.knockCounter);
    out += "Knock unlocks in ";
    out.append(count.data(), count.size());
    out += s.knockCounter == 1 ? " round" : " rounds";
}

}  // namespace

std::string knockLine(const TableSituation& s) {
    std::string line;
    if (knockLocked(s)) appendKnockLine(s, line);
    return line;
}

std::string statusLine(const TableSituation& s) {
    std::string line;
    writeStatusLine(s, line);
    return line;
}

void writeStatusLine(const TableSituation& s, std::string& out) {
    using P = TableSituation::Phase;
    // Every branch assigns or appends into `out`, which keeps its storage from line to line.
    switch (s.phase) {
    case P::Dealing: out = "Dealing the cards"; return;
    case P::Ended: out = "The hand is over"; return;
    case P::RobotTurn:
        if (!s.robotDoing.empty()) {
            out = s.robotDoing;
        } else if (s.robotName.empty()) {
            out = "A robot is playing";
        } else {
            out = s.robotName;
            out += " is playing";
        }
        return;
    case P::Waiting:
        if (!knockLocked(s)) {
            out = "Turn over: the next player is up";
        } else {
            out.clear();
            appendKnockLine(s, out);
        }
        return;
    case P::PlayerTurn:
        out = playerAction(s);
        // The knock note only joins the plain draw or discard prompt, to keep the line short.
        if (s.hitMarkers == 0 && s.selected < 3 && knockLocked(s)) {
            out += " \u00b7 ";
            appendKnockLine(s, out);
        }
        return;
    }
    out.clear();
}
