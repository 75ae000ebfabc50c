// A batch run that nobody watches skips the table's words, counters and sounds, and nothing the
// game records or decides changes: on every kind of table, over several seeds, each hand plays to
// the same moves, results, frames and virtual time, every seat ends with the same chips and the
// history holds the same records, whether the table is watched, not watched, or watched now and
// then. A table watched again shows its true status line, captions and counters at once.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/HistoryCommands.h"
#include "app/TableSimulator.h"
#include "engine/Engine.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "table/HUDPlayer.h"
#include "table/MoveLog.h"
#include "table/PlayUI.h"
#include "table/TableStatus.h"
#include "support/TableKinds.h"

namespace {

const uint64_t kSeeds[] = {2, 9, 31};
constexpr int kHands = 5;

std::string tableName(const TableKind& t, uint64_t seed) { return tableKindName(t) + ", seed " + std::to_string(seed); }

SimulationConfig configFor(const TableKind& t, uint64_t seed) { return tableKindRun(t, kHands, seed); }

// Every seat's balance, the player's first.
std::string balances() {
    const GS& g = *GS::Inst.get();
    std::string out = std::to_string(g.myProfile.userChip);
    for (const auto& r : g.roboDetails) out += " " + (r._detail ? std::to_string(r._detail->chip) : std::string("-"));
    return out;
}

struct Played {
    std::vector<std::string> hands;  // each hand played alone: its summary (results, turns, frames, virtual time)
    std::string whole;               // the whole run's summary
    std::vector<std::string> chips;  // every seat's balance at the end of each hand
    std::string history;             // the hands' records
};

Played play(SimulationConfig cfg, const std::function<void()>& onFrame = {}) {
    Played out;
    // One part per hand: each part's result is that hand's alone.
    for (int h = 0; h < cfg.hands; ++h) {
        SimulationConfig part = cfg;
        part.shard = h;
        part.shards = cfg.hands;
        part.onFrame = onFrame;
        out.hands.push_back(formatSimulationJson(part, runTableSimulation(part)));
    }
    engine::MemoryHandLedger ledger;
    cfg.ledger = &ledger;
    cfg.onHand = [&out](int) { out.chips.push_back(balances()); };
    cfg.onFrame = onFrame;
    out.whole = formatSimulationJson(cfg, runTableSimulation(cfg));
    std::vector<engine::HandRecord> records = ledger.last(1000);
    for (auto& r : records) r.startedMs = 0;  // the wall clock's, not the game's
    out.history = handsToJson(records);
    return out;
}

// Every `period` frames of an unwatched run the table is watched again for one refresh, and its
// views are compared with the table's true state; then nobody watches again.
struct Glances {
    int period = 5;
    int frames = 0;
    int glances = 0;
    std::set<TableFacts::Phase> phases;
    int captionsTold = 0;  // robot captions that had a turn to tell
    int staleLines = 0;    // glances at a status line left behind while nobody watched
    std::string firstWrong;

    void look() {
        if (++frames % period) return;
        PlayUI* t = PlayUI::Inst.get();
        engine::Engine& e = engine::Engine::get();
        if (!t || !t->statusTxt) return;
        const TableSituation now = t->situation();
        staleLines += t->statusTxt->text != statusLine(now);
        e.setNobodyWatching(false);
        t->RefreshStatus();  // what the next frame's update does first
        ++glances;
        phases.insert(now.phase);
        check(*t, now);
        e.setNobodyWatching(true);
    }

    void wrong(const std::string& what, const std::string& shown, const std::string& truth) {
        if (firstWrong.empty()) firstWrong = what + " shows \"" + shown + "\", the table \"" + truth + "\"";
    }

    void check(PlayUI& t, const TableSituation& now) {
        if (t.statusTxt->text != statusLine(now)) wrong("status line", t.statusTxt->text, statusLine(now));
        for (int s : t.seatsInPlay()) {
            if (s == 0) continue;
            const RobotTurnRecord* turn = t.moveLog.latestTurnOf(s);
            const std::string truth = turn ? describeSteps(*turn) : std::string();
            captionsTold += turn != nullptr;
            if (const engine::Text* c = t.lastMoveTxt[static_cast<size_t>(s)].get(); c && c->text != truth)
                wrong("caption of seat " + std::to_string(s), c->text, truth);
        }
        const std::string deck = std::to_string(GS::Inst->totalCards.size());
        if (t.totaldeckTxt && t.totaldeckTxt->text != deck) wrong("deck count", t.totaldeckTxt->text, deck);
        if (now.phase != TableFacts::Phase::PlayerTurn) return;
        // In the player's turn the hand is face up and no balance is counting.
        const std::string deadwood = std::to_string(t.seat(0)->playerDeadwood());
        if (t.userDeadwood && t.userDeadwood->text != deadwood) wrong("deadwood", t.userDeadwood->text, deadwood);
        const std::string chips = GS::FormatNumber(GS::Inst->myProfile.userChip);
        const engine::Text* mine = t.seat(0)->playerData.Chips.get();
        if (mine && mine->text != chips) wrong("player's chips", mine->text, chips);
    }
};

}  // namespace

TEST(NobodyWatching, HandsPlayAndRecordTheSameWhetherWatchedOrNot) {
    for (const TableKind& table : kTableKinds) {
        for (uint64_t seed : kSeeds) {
            SCOPED_TRACE(tableName(table, seed));
            SimulationConfig cfg = configFor(table, seed);
            cfg.watched = true;
            const Played watched = play(cfg);
            cfg.watched = false;
            const Played unwatched = play(cfg);
            Glances glances;
            const Played now_and_then = play(cfg, [&glances] { glances.look(); });
            ASSERT_GT(glances.glances, 0);
            SimulationConfig readConfig;
            SimulationResult read;
            std::string error;
            ASSERT_TRUE(parseSimulationJson(watched.whole, readConfig, read, error)) << error;
            EXPECT_EQ(read.hands, kHands);
            EXPECT_EQ(read.stuck, 0);
            for (const Played* other : {&unwatched, &now_and_then}) {
                EXPECT_EQ(other->hands, watched.hands);
                EXPECT_EQ(other->whole, watched.whole);
                EXPECT_EQ(other->chips, watched.chips);
                EXPECT_EQ(other->history, watched.history);
            }
            EXPECT_EQ(watched.chips.size(), static_cast<size_t>(kHands));
            EXPECT_NE(watched.history.find("\"moves\""), std::string::npos);
        }
    }
}

TEST(NobodyWatching, ATableWatchedAgainShowsItsTrueViewsAtOnce) {
    for (const TableKind& table : kTableKinds) {
        SCOPED_TRACE(tableName(table, 3));
        SimulationConfig cfg = configFor(table, 3);
        cfg.hands = 8;
        Glances glances;
        glances.period = 3;
        cfg.onFrame = [&glances] { glances.look(); };
        const SimulationResult result = runTableSimulation(cfg);
        ASSERT_EQ(result.hands, cfg.hands);
        EXPECT_EQ(glances.firstWrong, "");
        // The glances fell in every phase the line tells, and on robots with turns to tell.
        EXPECT_EQ(glances.phases.size(), 5u);
        EXPECT_GT(glances.captionsTold, 0);
        EXPECT_GT(glances.staleLines, 0) << "nobody watching skipped nothing";
    }
}
