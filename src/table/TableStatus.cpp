#include "table/TableStatus.h"

#include <fmt/format.h>

namespace {

// What a turn in progress asks for, before the knock note.
std::string playerAction(const TableSituation& s) {
    if (s.hitMarkers > 0) return "Hit: click a marker to lay the card on that spread";
    if (s.selected >= 3) return "Spread: click the table to lay the selected cards down";
    if (!s.cardTaken) {
        if (s.knockUsable) return s.openCard ? "Your turn: draw, take the open card or knock" : "Your turn: draw from the deck or knock";
        return s.openCard ? "Your turn: draw from the deck or take the open card" : "Your turn: draw from the deck";
    }
    if (s.knockUsable) return "Discard: drag a card to the pile or double-click it, or knock";
    return "Discard: drag a card to the pile or double-click it";
}

}  // namespace

std::string knockLine(const TableSituation& s) {
    if (!s.knockTable || s.knockCounter <= 0) return {};
    // Appended piece by piece: the line is worked out again at every step of the player's turn.
    const fmt::format_int count(s.knockCounter);
    std::string line = "Knock unlocks in ";
    line.append(count.data(), count.size());
    line += s.knockCounter == 1 ? " round" : " rounds";
    return line;
}

std::string statusLine(const TableSituation& s) {
    using P = TableSituation::Phase;
    switch (s.phase) {
    case P::Dealing: return "Dealing the cards";
    case P::Ended: return "The hand is over";
    case P::RobotTurn:
        if (!s.robotDoing.empty()) return s.robotDoing;
        return s.robotName.empty() ? "A robot is playing" : s.robotName + " is playing";
    case P::Waiting: {
        std::string k = knockLine(s);
        return k.empty() ? "Turn over: the next player is up" : k;
    }
    case P::PlayerTurn: {
        std::string line = playerAction(s);
        // The knock note only joins the plain draw or discard prompt, to keep the line short.
        if (s.hitMarkers == 0 && s.selected < 3)
            if (std::string k = knockLine(s); !k.empty()) {
                line += " \u00b7 ";
                line += k;
            }
        return line;
    }
    }
    return {};
}
