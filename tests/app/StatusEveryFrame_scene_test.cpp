// The table works its status line out again only when something the line reads has changed. Over
// whole played hands of every kind of table, after every frame, the line it shows reads as the line
// worked out afresh from the table, and the playing robot's caption as its newest turn told anew.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/TableSimulator.h"
#include "support/TableKinds.h"
#include "engine/ui/Text.h"
#include "table/MoveLog.h"
#include "table/PlayUI.h"
#include "table/TableStatus.h"

namespace {

struct Seen {
    std::set<TableFacts::Phase> phases;
    std::set<std::string> lines;
    int frames = 0;
    std::string firstWrong;  // what the first frame that read wrong showed, and what it should have
};

// After a frame: the fresh answer first, then the table's own refresh (as the next frame's update
// would run it), which must leave the line reading as the fresh answer.
void look(Seen& seen) {
    PlayUI* t = PlayUI::Inst.get();
    engine::Text* line = t ? t->statusTxt.get() : nullptr;
    if (!line) return;
    const TableSituation now = t->situation();
    const std::string fresh = statusLine(now);
    t->RefreshStatus();
    ++seen.frames;
    seen.phases.insert(now.phase);
    seen.lines.insert(fresh);
    if (!seen.firstWrong.empty()) return;
    if (line->text != fresh) seen.firstWrong = "status \"" + line->text + "\", fresh \"" + fresh + "\"";
    const int robot = t->robotSeatPlaying();
    const RobotTurnRecord* turn = t->moveLog.latestTurn();
    if (robot < 0 || !turn) return;
    const engine::Text* caption = t->lastMoveTxt[static_cast<size_t>(robot)].get();
    if (caption && caption->text != describeSteps(*turn))
        seen.firstWrong = "caption \"" + caption->text + "\", fresh \"" + describeSteps(*turn) + "\"";
}

}  // namespace

TEST(StatusEveryFrame, TheLineAndCaptionsReadAsWorkedOutAfreshOnEveryFrameOfWholeHands) {
    for (const TableKind& table : kTableKinds) {
        SCOPED_TRACE(tableKindName(table));
        Seen seen;
        SimulationConfig run = tableKindRun(table, 12, 3);
        run.onFrame = [&seen] { look(seen); };
        run.watched = true;
        const SimulationResult result = runTableSimulation(run);
        ASSERT_EQ(result.hands, run.hands);
        EXPECT_EQ(seen.firstWrong, "");
        // The hands went through every phase the line tells, with many different lines.
        EXPECT_EQ(seen.phases.size(), 5u);
        EXPECT_GE(seen.lines.size(), 10u);
        EXPECT_GT(static_cast<uint64_t>(seen.frames), result.frames / 2);
    }
}
