// The status line per phase of a turn, and the knock note.
#include <gtest/gtest.h>

#include "table/TableStatus.h"

namespace {

using P = TableSituation::Phase;

TableSituation at(P phase) {
    TableSituation s;
    s.phase = phase;
    return s;
}

struct Case {
    const char* what;
    TableSituation s;
    const char* line;
};

TableSituation with(P phase, void (*edit)(TableSituation&)) {
    TableSituation s = at(phase);
    edit(s);
    return s;
}

}  // namespace

TEST(TableStatus, OneLinePerPhaseOfATurn) {
    const Case cases[] = {
        {"deal", at(P::Dealing), "Dealing the cards"},
        {"first turn, empty pile", at(P::PlayerTurn), "Your turn: draw from the deck"},
        {"turn start with an open card", with(P::PlayerTurn, [](TableSituation& s) { s.openCard = true; }),
         "Your turn: draw from the deck or take the open card"},
        {"knock available", with(P::PlayerTurn, [](TableSituation& s) { s.openCard = s.knockUsable = true; }),
         "Your turn: draw, take the open card or knock"},
        {"after the draw", with(P::PlayerTurn, [](TableSituation& s) { s.cardTaken = s.openCard = true; }),
         "Discard: drag a card to the pile or double-click it"},
        {"after the draw, knock still open",
         with(P::PlayerTurn, [](TableSituation& s) { s.cardTaken = s.knockUsable = true; }),
         "Discard: drag a card to the pile or double-click it, or knock"},
        {"three selected", with(P::PlayerTurn, [](TableSituation& s) { s.selected = 3; s.knockCounter = 2; }),
         "Spread: click \u201cTap here to spread cards\u201d to lay the selected cards down"},
        {"hit markers beat the spread hint",
         with(P::PlayerTurn, [](TableSituation& s) { s.selected = 1; s.hitMarkers = 2; s.cardTaken = true; }),
         "Hit: click a marker to lay the card on that spread"},
        {"waiting with the knock locked", with(P::Waiting, [](TableSituation& s) { s.knockCounter = 2; }),
         "Knock unlocks in 2 rounds"},
        {"waiting at a No Knock table",
         with(P::Waiting, [](TableSituation& s) { s.knockTable = false; s.knockCounter = 2; }),
         "Turn over: the next player is up"},
        {"robot starts", with(P::RobotTurn, [](TableSituation& s) { s.robotName = "Vesna"; }), "Vesna is playing"},
        {"robot acted", with(P::RobotTurn, [](TableSituation& s) {
             s.robotName = "Vesna";
             s.robotDoing = "Vesna took the open 2\u2660 and spread three 7s";
         }),
         "Vesna took the open 2\u2660 and spread three 7s"},
        {"ended", at(P::Ended), "The hand is over"},
    };
    for (const Case& c : cases) EXPECT_EQ(statusLine(c.s), c.line) << c.what;
    // Written over the line before it, as the table writes into the text it shows: nothing of
    // the earlier line is left behind.
    std::string shown = "An earlier line, longer than any of the lines above, that must not show through";
    for (const Case& c : cases) {
        writeStatusLine(c.s, shown);
        EXPECT_EQ(shown, c.line) << c.what;
    }
}

TEST(TableStatus, LockedKnockJoinsThePlainPrompts) {
    TableSituation s = at(P::PlayerTurn);
    s.openCard = true;
    s.knockCounter = 1;
    EXPECT_EQ(statusLine(s), "Your turn: draw from the deck or take the open card \u00b7 Knock unlocks in 1 round");
    s.cardTaken = true;
    s.knockCounter = 3;
    EXPECT_EQ(statusLine(s), "Discard: drag a card to the pile or double-click it \u00b7 Knock unlocks in 3 rounds");
    s.knockTable = false;
    EXPECT_EQ(statusLine(s), "Discard: drag a card to the pile or double-click it");
    EXPECT_EQ(knockLine(s), "");
}
