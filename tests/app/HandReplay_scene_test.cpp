// `tonk replay`: hands played by the scripted player come out again move for move with their
// endings; a record with a changed move or ending does not, and the command says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/AutoPlay.h"
#include "app/GameAssembly.h"
#include "app/HistoryCommands.h"
#include "app/ReplayCommand.h"
#include "cards/RobotMove.h"
#include "platform/sqlite/SqliteHandLedger.h"
#include "support/RunTonk.h"
#include "state/GS.h"
#include "support/TestGame.h"
#include "table/CardCell.h"
#include "table/PlayUI.h"

namespace fs = std::filesystem;

namespace {

// Finished hands of a table played by the scripted player.
std::vector<engine::HandRecord> playedHands(int players, bool noKnock, int hands,
                                            RobotStrength robots = RobotStrength::Standard) {
    TestGame game;
    for (int i = 0; i < hands + 1; ++i) {
        engine::Seed256 s{};
        for (size_t b = 0; b < s.size(); ++b) s[b] = static_cast<uint8_t>(i * 7 + static_cast<int>(b) * 3 + players);
        game.ledger().seeds.push_back(s);
    }
    assembleGame(game.engine(), {.collectTimer = false, .rewardedVideos = false});
    game.frame();
    GS::Inst->isVibrateOn = false;
    GS::Inst->robotStrength = robots;
    game.loadScene("Dashboard");
    AutoPlayConfig cfg;
    cfg.players = players;
    cfg.noKnock = noKnock;
    cfg.seed = 100 + static_cast<uint64_t>(players);
    AutoPlayer player(cfg);
    auto finished = [&] {
        int n = 0;
        for (const auto& [id, h] : game.ledger().hands) n += h.finished;
        return n;
    };
    EXPECT_TRUE(game.driveUntil([&] { player.step(); return finished() >= hands; }, 20000));
    std::vector<engine::HandRecord> out;
    for (const auto& [id, h] : game.ledger().hands)
        if (h.finished) out.push_back(h);
    return out;
}

tonktest::TonkOutput tonk(const std::string& args) { return tonktest::runTonk(args); }

}  // namespace

TEST(HandReplay, PlayedHandsComeOutAgainMoveForMoveWithTheirEndings) {
    struct Case { int players; bool noKnock; };
    for (const Case c : {Case{2, false}, Case{3, false}, Case{2, true}, Case{3, true}}) {
        const auto hands = playedHands(c.players, c.noKnock, 4);
        ASSERT_GE(hands.size(), 4u);
        for (const auto& h : hands) {
            const ReplayVerdict v = replayHeadless(h);
            EXPECT_TRUE(v.ok) << h.table << " hand " << h.id << " (" << h.ending << "): " << v.problem;
            EXPECT_EQ(v.movesReproduced, h.moves.size()) << h.id;
        }
    }
}

TEST(HandReplay, HandsAgainstEasyAndStrongRobotsReplayWithTheirRobots) {
    for (RobotStrength s : {RobotStrength::Easy, RobotStrength::Strong}) {
        SCOPED_TRACE(robotStrengthName(s));
        const auto hands = playedHands(2, true, 3, s);
        ASSERT_GE(hands.size(), 3u);
        for (const auto& h : hands) {
            ASSERT_EQ(h.strengths.size(), 2u);
            EXPECT_EQ(h.strengths[1], robotStrengthName(s));
            const ReplayVerdict v = replayHeadless(h);
            EXPECT_TRUE(v.ok) << "hand " << h.id << ": " << v.problem;
        }
    }
}

TEST(HandReplay, AChangedMoveOrEndingIsNotReproduced) {
    const auto hands = playedHands(3, false, 6);
    // A hand where both the player and a robot discarded.
    auto both = std::find_if(hands.begin(), hands.end(), [](const engine::HandRecord& h) {
        auto discarded = [&h](bool robot) {
            return std::any_of(h.moves.begin(), h.moves.end(), [robot](const engine::HandMove& m) { return m.kind == "discard" && (m.seat != 0) == robot; });
        };
        return discarded(true) && discarded(false);
    });
    ASSERT_NE(both, hands.end());
    const engine::HandRecord& played = *both;
    // A robot discarding another card than it would.
    engine::HandRecord move = played;
    for (auto& m : move.moves)
        if (m.seat != 0 && m.kind == "discard") {
            m.cards = m.cards == "L_1" ? "L_2" : "L_1";
            break;
        }
    // The player's own move changed: a discard of a card the player does not hold.
    engine::HandRecord mine = played;
    for (auto& m : mine.moves)
        if (m.seat == 0 && m.kind == "discard") {
            m.cards = "X_99";
            break;
        }
    engine::HandRecord ending = played;
    ending.ending = ending.ending == "tonk" ? "knock" : "tonk";
    engine::HandRecord cut = played;
    cut.moves.pop_back();
    for (const auto* h : {&move, &mine, &ending, &cut}) {
        const ReplayVerdict v = replayHeadless(*h);
        EXPECT_FALSE(v.ok);
        EXPECT_FALSE(v.problem.empty());
    }
    EXPECT_LT(replayHeadless(move).movesReproduced, move.moves.size());
}

TEST(HandReplay, APlayerMoveTheTableWouldNotAllowIsNotMade) {
    // The player opening the hand by taking an open card, when none lies on the pile yet.
    const auto hands = playedHands(2, false, 8);
    auto first = std::find_if(hands.begin(), hands.end(), [](const engine::HandRecord& h) {
        auto m = std::find_if(h.moves.begin(), h.moves.end(), [](const engine::HandMove& x) { return x.kind != "deal"; });
        return m != h.moves.end() && m->seat == 0 && m->kind == "deck";
    });
    ASSERT_NE(first, hands.end());
    engine::HandRecord h = *first;
    auto m = std::find_if(h.moves.begin(), h.moves.end(), [](const engine::HandMove& x) { return x.kind != "deal"; });
    m->kind = "open";
    const ReplayVerdict v = replayHeadless(h);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.movesReproduced, static_cast<size_t>(m - h.moves.begin()));
    EXPECT_NE(v.problem.find("cannot be made"), std::string::npos) << v.problem;
}

// Finished hands of a Classic table where the player, through the table's own controls (not the
// replay's), spreads a meld before drawing whenever it holds one and knocks after drawing whenever
// the button is lit; played until both have happened.
static std::vector<engine::HandRecord> handsSpreadingEarlyAndKnockingLate() {
    TestGame game;
    for (int i = 0; i < 60; ++i) {
        engine::Seed256 s{};
        for (size_t b = 0; b < s.size(); ++b) s[b] = static_cast<uint8_t>(i * 11 + static_cast<int>(b) * 5 + 3);
        game.ledger().seeds.push_back(s);
    }
    assembleGame(game.engine(), {.collectTimer = false, .rewardedVideos = false});
    game.frame();
    GS::Inst->isVibrateOn = false;
    game.loadScene("Dashboard");
    AutoPlayConfig cfg;  // only for the lobby and the result screen: the player's turns are below
    AutoPlayer lobby(cfg);
    auto spreadBeforeDraw = [](const engine::HandRecord& h) {
        for (size_t i = 1; i < h.moves.size(); ++i)
            if (h.moves[i].seat == 0 && h.moves[i].kind == "spread" && h.moves[i - 1].seat != 0) return true;
        return false;
    };
    auto knockAfterDraw = [](const engine::HandRecord& h) {
        for (size_t i = 1; i < h.moves.size(); ++i)
            if (h.moves[i].seat == 0 && h.moves[i].kind == "knock" && h.moves[i - 1].seat == 0 &&
                (h.moves[i - 1].kind == "deck" || h.moves[i - 1].kind == "open"))
                return true;
        return false;
    };
    auto seen = [&](auto&& test) {
        return std::any_of(game.ledger().hands.begin(), game.ledger().hands.end(),
                           [&](const auto& e) { return e.second.finished && test(e.second); });
    };
    const bool both = game.driveUntil([&] {
        PlayUI* t = PlayUI::Inst.get();
        if (!t || !t->PlayerMayMove()) {
            lobby.step();
        } else if (!t->cardTaken) {
            RobotMove melds;
            melds.MakeAllPossible(RobotMove::getList(t->UserCards), 3);
            auto meld = std::find_if(melds._roboList.begin(), melds._roboList.end(), [](const CardList& m) { return m.size() >= 3; });
            if (meld != melds._roboList.end() && t->UserCards.size() > meld->size()) {
                t->_tmpGrpList = *meld;
                t->OnGamesOptions("spread");
            } else {
                t->OnGamesOptions("deck");
            }
        } else if (t->situation().knockUsable) {
            t->OnGamesOptions("knock");
        } else {
            CardCell* highest = nullptr;
            for (const auto& r : t->UserCards)
                if (CardCell* c = r.get(); c && c->_card && (!highest || c->_card->card_value > highest->_card->card_value)) highest = c;
            if (highest) t->ThrowCard(*highest);
        }
        return seen(spreadBeforeDraw) && seen(knockAfterDraw);
    }, 40000);
    EXPECT_TRUE(both) << "no hand with a spread before the draw and one with a knock after it";
    std::vector<engine::HandRecord> out;
    for (const auto& [id, h] : game.ledger().hands)
        if (h.finished) out.push_back(h);
    return out;
}

// The table lets the player spread and hit before drawing and knock after drawing; hands played
// that way come out again too (as they must to be resumed).
TEST(HandReplay, SpreadsBeforeTheDrawAndKnocksAfterItReplay) {
    const auto hands = handsSpreadingEarlyAndKnockingLate();
    ASSERT_FALSE(hands.empty());
    for (const auto& h : hands) {
        const ReplayVerdict v = replayHeadless(h);
        EXPECT_TRUE(v.ok) << "hand " << h.id << " (" << h.ending << "): " << v.problem;
        EXPECT_EQ(v.movesReproduced, h.moves.size()) << h.id;
    }
}

TEST(HandReplay, CommandLineChecksAHandAndSaysWhy) {
    const fs::path dir = fs::temp_directory_path() / ("tonk-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto hands = playedHands(2, false, 2);
    ASSERT_GE(hands.size(), 2u);
    {
        platform::SqliteHandLedger ledger(dir / platform::SqliteHandLedger::kFileName, false);
        ASSERT_TRUE(ledger.isOpen()) << ledger.error();
        for (auto& h : hands) {
            h.id = ledger.begin(h);
            for (const auto& m : h.moves) ledger.append(h.id, m);
            ledger.finish(h.id, h);
        }
    }
    const std::string data = " --data-dir '" + dir.string() + "'";
    auto ok = tonk("replay " + std::to_string(hands[0].id) + " --headless" + data);
    EXPECT_EQ(ok.code, 0) << ok.text;
    EXPECT_NE(ok.text.find("REPRODUCED"), std::string::npos) << ok.text;
    EXPECT_EQ(tonk("replay 999 --headless" + data).code, 2);

    // An export with one hand's ending changed: that one fails, and so the run.
    hands[1].ending = hands[1].ending == "tonk" ? "knock" : "tonk";
    const fs::path file = dir / "hands.json";
    std::ofstream(file) << handsToJson(hands);
    auto changed = tonk("replay '" + file.string() + "' --headless");
    EXPECT_EQ(changed.code, 1) << changed.text;
    EXPECT_NE(changed.text.find("NOT REPRODUCED"), std::string::npos) << changed.text;
    EXPECT_NE(changed.text.find("1 of 2 hands reproduced"), std::string::npos) << changed.text;

    // A development deal has no seed to deal again from.
    hands[0].seedHex.clear();
    std::ofstream(file) << handsToJson({hands[0]});
    auto dev = tonk("replay '" + file.string() + "' --headless");
    EXPECT_EQ(dev.code, 2) << dev.text;
    EXPECT_NE(dev.text.find("--seed"), std::string::npos) << dev.text;
    fs::remove_all(dir);
}
