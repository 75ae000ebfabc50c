// The hand history: one move appended as the table makes it, and verifying a long export.
#include <benchmark/benchmark.h>

#include "app/HistoryCommands.h"
#include "app/TableSimulator.h"
#include "cards/FairDeal.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "platform/PrefsKillLoop.h"
#include "platform/sqlite/SqliteHandLedger.h"

namespace {

engine::HandRecord aStart() {
    engine::HandRecord h;
    h.table = "classic 2 seats";
    h.boot = 1000;
    h.seats = {"You", "Robot"};
    h.seedHex = std::string(64, 'a');
    h.commitment = std::string(64, 'c');
    for (int i = 0; i < 52; ++i) h.faces.push_back("F_" + std::to_string(i));
    h.deck = h.faces;
    return h;
}

// What the table pays on the main thread for each move: one durable insert.
void BM_HistoryAppendMove(benchmark::State& state) {
    tonktest::TempDir dir;
    platform::SqliteHandLedger ledger(dir.path() / platform::SqliteHandLedger::kFileName, false);
    int64_t hand = ledger.begin(aStart());
    int n = 0;
    for (auto _ : state) {
        ledger.append(hand, {n % 2, "deck", "L_7"});
        if (++n % 40 == 0) hand = ledger.begin(aStart());
    }
}
BENCHMARK(BM_HistoryAppendMove)->Unit(benchmark::kMicrosecond);

// tonk verify of 10,000 recorded hands: parse the export, recompute and check every deck.
void BM_VerifyTenThousandHands(benchmark::State& state) {
    engine::MemoryHandLedger played;
    for (int i = 0; i < 50; ++i) {
        engine::Seed256 s{};
        s[0] = static_cast<uint8_t>(i);
        s[1] = static_cast<uint8_t>(i >> 8);
        played.seeds.push_back(s);
    }
    SimulationConfig cfg;
    cfg.hands = 50;
    cfg.ledger = &played;
    runTableSimulation(cfg);
    // Real commitments: the export is checked with SHA-256.
    auto fifty = played.last(50);
    for (auto& h : fifty) h.commitment = fair::commitment(platform::SqliteHandLedger::digest, h.seedHex, h.deck);
    std::vector<engine::HandRecord> hands;
    while (hands.size() < 10000) hands.insert(hands.end(), fifty.begin(), fifty.end());
    hands.resize(10000);
    const std::string text = handsToJson(hands, -1);
    const fair::Hasher sha = platform::SqliteHandLedger::digest;
    for (auto _ : state) {
        std::string error;
        auto read = handsFromJson(text, error);
        size_t ok = 0;
        for (const auto& h : *read) ok += fair::verifyHand(h, sha).ok;
        if (ok != hands.size()) state.SkipWithError("a hand did not verify");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_VerifyTenThousandHands)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
