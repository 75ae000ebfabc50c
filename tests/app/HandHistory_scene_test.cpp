// Hands played on the real table with fresh seeds: each is recorded whole, verifies against the
// commitment it showed, and the command line lists, exports and verifies them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HistoryCommands.h"
#include "app/TableSimulator.h"
#include "cards/FairDeal.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "platform/sqlite/SqliteHandLedger.h"
#include "support/RunTonk.h"

namespace fs = std::filesystem;

namespace {

engine::Seed256 seedOf(int n) {
    engine::Seed256 s{};
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(n * 31 + static_cast<int>(i) * 17);
    return s;
}

SimulationResult play(engine::HandLedger& ledger, int hands, int players, gameMode mode = gameMode::Classic) {
    SimulationConfig cfg;
    cfg.hands = hands;
    cfg.players = players;
    cfg.mode = mode;
    cfg.seed = 5;
    cfg.ledger = &ledger;
    return runTableSimulation(cfg);
}

tonktest::TonkOutput tonk(const std::string& args) { return tonktest::runTonk(args); }

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tonk-hands-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(HandHistory, EveryHandIsRecordedWholeAndVerifies) {
    for (int players : {2, 3}) {
        engine::MemoryHandLedger ledger;
        for (int i = 0; i < 12; ++i) ledger.seeds.push_back(seedOf(i + players * 100));
        const SimulationResult res = play(ledger, 12, players);
        ASSERT_EQ(res.hands, 12);
        const auto hands = ledger.last(100);
        ASSERT_EQ(hands.size(), 12u) << players;
        const fair::Hasher sha = [&ledger](std::string_view b) { return ledger.sha256(b); };
        int tonks = 0, knocks = 0, empty = 0, autos = 0;
        for (const auto& h : hands) {
            EXPECT_TRUE(h.finished) << h.id;
            EXPECT_EQ(h.seats.size(), static_cast<size_t>(players));
            EXPECT_EQ(h.seedHex.size(), 64u);
            int dealt = 0;
            for (const auto& m : h.moves) dealt += m.kind == "deal";
            EXPECT_EQ(dealt, 5 * players) << h.id;
            const auto v = fair::verifyHand(h, sha);
            EXPECT_TRUE(v.ok) << h.id << ": " << (v.findings.empty() ? "" : v.findings.back());
            EXPECT_FALSE(h.winners.empty()) << h.id;
            tonks += h.ending == "tonk";
            knocks += h.ending == "knock";
            empty += h.ending == "deck empty";
            autos += h.ending == "automatic win";
        }
        // The history tells the same endings as the table counted.
        EXPECT_EQ(tonks, res.tonks);
        EXPECT_EQ(knocks, res.knocks);
        EXPECT_EQ(empty, res.deckEmpty);
        EXPECT_EQ(autos, res.autoWins);
    }
}

TEST(HandHistory, TheSameSeedsPlayTheSameHandsAndOtherSeedsOthers) {
    auto run = [](int base) {
        engine::MemoryHandLedger ledger;
        for (int i = 0; i < 4; ++i) ledger.seeds.push_back(seedOf(base + i));
        play(ledger, 4, 2);
        return ledger.last(10);
    };
    const auto a = run(1), b = run(1), c = run(50);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    ASSERT_EQ(c.size(), 4u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].deck, b[i].deck);
        EXPECT_EQ(a[i].moves, b[i].moves);
        EXPECT_EQ(a[i].commitment, b[i].commitment);
        EXPECT_NE(a[i].deck, c[i].deck);
    }
}

TEST(HandHistory, ASeededRunDealsAsBeforeAndCommitsToNothing) {
    engine::MemoryHandLedger ledger;  // no seeds: a development run
    play(ledger, 2, 2);
    const auto hands = ledger.last(10);
    ASSERT_EQ(hands.size(), 2u);
    for (const auto& h : hands) {
        EXPECT_TRUE(h.seedHex.empty());
        EXPECT_TRUE(h.commitment.empty());
        EXPECT_FALSE(fair::verifyHand(h, [&](std::string_view b) { return ledger.sha256(b); }).ok);
    }
}

TEST(HandHistory, ExportReadsBackExactly) {
    engine::MemoryHandLedger ledger;
    for (int i = 0; i < 3; ++i) ledger.seeds.push_back(seedOf(i));
    play(ledger, 3, 3, gameMode::NoKnock);
    const auto hands = ledger.last(10);
    std::string error;
    const auto back = handsFromJson(handsToJson(hands), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), hands.size());
    for (size_t i = 0; i < hands.size(); ++i) {
        EXPECT_EQ((*back)[i].deck, hands[i].deck);
        EXPECT_EQ((*back)[i].moves, hands[i].moves);
        EXPECT_EQ((*back)[i].seats, hands[i].seats);
        EXPECT_EQ((*back)[i].payout, hands[i].payout);
    }
    for (const std::string bad : {"[]", "{\"format\":\"other\",\"hands\":[]}", "{\"format\":\"tonk-hands\",\"version\":9,\"hands\":[]}",
                                  "{\"format\":\"tonk-hands\",\"hands\":[{\"id\":\"x\"}]}", "not json",
                                  // Members of another type are refused, not thrown out of the reader.
                                  "{\"format\":5,\"hands\":[]}", "{\"format\":\"tonk-hands\",\"version\":\"1\",\"hands\":[]}"})
        EXPECT_FALSE(handsFromJson(bad, error)) << bad;
}

TEST(HandHistory, CommandLineListsExportsAndVerifies) {
    TempDir dir;
    {
        platform::SqliteHandLedger ledger(dir.path / platform::SqliteHandLedger::kFileName, false);
        ASSERT_TRUE(ledger.isOpen()) << ledger.error();
        play(ledger, 3, 2);
    }
    const std::string data = "--data-dir '" + dir.path.string() + "'";
    auto list = tonk("history " + data);
    EXPECT_EQ(list.code, 0) << list.text;
    EXPECT_NE(list.text.find("classic 2 seats"), std::string::npos) << list.text;
    auto one = tonk("verify 2 " + data);
    EXPECT_EQ(one.code, 0) << one.text;
    EXPECT_NE(one.text.find("VERIFIED"), std::string::npos) << one.text;
    EXPECT_EQ(tonk("verify 99 " + data).code, 2);
    // The folder may also be named first, as for the game itself.
    auto before = tonk(data + " history --last 1");
    EXPECT_EQ(before.code, 0) << before.text;
    EXPECT_NE(before.text.find("classic 2 seats"), std::string::npos) << before.text;
    EXPECT_EQ(tonk(data + " verify 2").code, 0);

    const fs::path file = dir.path / "hands.json";
    auto exported = tonk("history --all --export '" + file.string() + "' " + data);
    ASSERT_EQ(exported.code, 0) << exported.text;
    auto all = tonk("verify -q '" + file.string() + "'");
    EXPECT_EQ(all.code, 0) << all.text;
    EXPECT_NE(all.text.find("3 of 3 hands verified"), std::string::npos) << all.text;

    // One drawn card changed in the file: that hand, and so the run, fails.
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string edited = text.str();
    const auto at = edited.find("\"kind\":\"deck\"");
    ASSERT_NE(at, std::string::npos);
    const auto cards = edited.find("\"cards\":\"", edited.rfind('{', at)) + 9;
    edited[cards + 0] = edited[cards + 0] == 'L' ? 'K' : 'L';
    std::ofstream(file) << edited;
    auto tampered = tonk("verify -q '" + file.string() + "'");
    EXPECT_EQ(tampered.code, 1) << tampered.text;
    EXPECT_NE(tampered.text.find("FAIL"), std::string::npos) << tampered.text;
    EXPECT_NE(tampered.text.find("NOT VERIFIED"), std::string::npos) << tampered.text;

    auto none = tonk("history --data-dir '" + (dir.path / "empty").string() + "'");
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.text.find("no hand history"), std::string::npos) << none.text;
}

TEST(HandHistory, AnExportTakenDuringAHandVerifiesTheFinishedHandsAndSkipsThatOne) {
    TempDir dir;
    const std::string secretSeed(64, 'a');
    {
        platform::SqliteHandLedger ledger(dir.path / platform::SqliteHandLedger::kFileName, false);
        ASSERT_TRUE(ledger.isOpen()) << ledger.error();
        play(ledger, 3, 2);
        // The game is at the table: the next hand is dealt and under way.
        engine::HandRecord start = ledger.last(1).at(0);
        start.finished = false;
        start.seedHex = secretSeed;
        const int64_t playing = ledger.begin(start);
        ledger.append(playing, start.moves.at(0));
    }
    const fs::path file = dir.path / "hands.json";
    auto exported = tonk("history --all --export '" + file.string() + "' --data-dir '" + dir.path.string() + "'");
    ASSERT_EQ(exported.code, 0) << exported.text;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str().find(secretSeed), std::string::npos);  // the hand in play keeps its seed
    // Asked for alone, the hand in play is not verified, and says why.
    const fs::path playing = dir.path / "playing.json";
    std::string error;
    const auto hands = handsFromJson(text.str(), error);
    ASSERT_TRUE(hands) << error;
    ASSERT_EQ(hands->size(), 4u);
    std::ofstream(playing) << handsToJson({hands->at(3)});
    auto alone = tonk("verify -q '" + playing.string() + "'");
    EXPECT_EQ(alone.code, 1) << alone.text;
    EXPECT_NE(alone.text.find("the hand is not finished"), std::string::npos) << alone.text;

    auto all = tonk("verify -q '" + file.string() + "'");
    EXPECT_EQ(all.code, 0) << all.text;
    EXPECT_NE(all.text.find("hand 4: not finished, skipped"), std::string::npos) << all.text;
    EXPECT_NE(all.text.find("3 of 3 finished hands verified; 1 unfinished hand skipped"), std::string::npos) << all.text;

    // Skipping the unfinished hands never makes a run pass that checked nothing or found a fault.
    engine::HandRecord changed = hands->at(0);
    std::swap(changed.deck.at(0), changed.deck.at(1));
    const struct {
        const char* what;
        std::vector<engine::HandRecord> hands;
        const char* says;
    } cases[] = {
        {"only unfinished hands", {hands->at(3), hands->at(3)}, "0 of 0 finished hands verified — NOT VERIFIED; 2 unfinished hands skipped"},
        {"a changed deck beside an unfinished hand", {changed, hands->at(3)}, "0 of 1 finished hands verified — NOT VERIFIED; 1 unfinished hand skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path edited = dir.path / "edited.json";
        std::ofstream(edited) << handsToJson(c.hands);
        auto verdict = tonk("verify -q '" + edited.string() + "'");
        EXPECT_EQ(verdict.code, 1) << verdict.text;
        EXPECT_NE(verdict.text.find(c.says), std::string::npos) << verdict.text;
    }
}
