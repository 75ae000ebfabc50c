// Saving the whole game state into the SQLite store.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryPrefs.h"
#include "platform/sqlite/SqlitePrefs.h"
#include "state/GS.h"

namespace {

// `sqlite`: the real store (one committed transaction per save); otherwise the in-memory store,
// which shows the share of building the records and texts.
void saveData(benchmark::State& state, bool sqlite) {
    auto dir = std::filesystem::temp_directory_path() / "tonk-state-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        engine::Services s;
        if (sqlite) s.prefs = std::make_unique<platform::SqlitePrefs>(dir / "prefs.sqlite3");
        else s.prefs = std::make_unique<engine::MemoryPrefs>();
        auto platform = std::make_unique<engine::FakePlatform>();
        platform->cache = (dir / "cache").string();
        s.platform = std::move(platform);
        engine::Engine eng(std::move(s));
        GS& gs = GS::ensure();
        eng.step(1.0 / 60);
        for (int i = 0; i < 6; ++i) {
            gs.DailyQuests.push_back({i, "Play Classic games for 20 times", QuestType::PlayGame, 1000, 20, i, gameMode::Classic, false});
            gs.mileStoneQuests.push_back({i, "Won Chips", QuestType::WonGameChips, 5000, 100000, 0, gameMode::NoKnock, false});
        }
        int64_t chips = 50000;
        for (auto _ : state) {
            // Every save carries a changed balance and robot, as after a hand.
            gs.myProfile.userChip = ++chips;
            gs.ROBODetails.RoboPlayerDetails[0]->chip = chips;
            gs.SaveData();
        }
    }
    std::filesystem::remove_all(dir);
}
void BM_SaveDataSqlite(benchmark::State& state) { saveData(state, true); }
void BM_SaveDataMemory(benchmark::State& state) { saveData(state, false); }
BENCHMARK(BM_SaveDataSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDataMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
