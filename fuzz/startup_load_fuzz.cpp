// The whole start-up load of the game over a store holding arbitrary keys with arbitrary value
// types: every long-lived component loads what it finds on the first frame, the game quits (and
// saves), and a second start over what was saved must load the same state. Values read the way the
// SQLite store reads them: integers and decimal text alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "app/GameAssembly.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefValue.h"
#include "engine/Random.h"
#include "engine/fakes/FakeAnalytics.h"
#include "engine/fakes/FakeAudio.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/FakePlatform.h"
#include "platform/headless/HeadlessRunner.h"
#include "state/GS.h"

namespace {

void checkAt(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}
#define check(x) checkAt((x), #x)

class FuzzPrefs : public engine::Prefs {
public:
    std::map<std::string, engine::PrefValue> values;

    bool hasKey(const std::string& key) const override { return values.count(key) != 0; }
    int getInt(const std::string& key, int def) const override {
        auto it = values.find(key);
        if (it == values.end()) return def;
        return engine::prefAsInt(it->second).value_or(def);
    }
    std::string getString(const std::string& key, const std::string& def) const override {
        auto it = values.find(key);
        return it == values.end() ? def : engine::prefAsText(it->second);
    }
    void setInt(const std::string& key, int value) override { values[key] = int64_t{value}; }
    void setString(const std::string& key, const std::string& value) override { values[key] = value; }
    void deleteKey(const std::string& key) override { values.erase(key); }
    void deleteAll() override { values.clear(); }
    bool flush() override { return true; }
};

// Every key the game reads at start, so that the fuzzer reaches them without guessing names.
const char* const kKeys[] = {
    "UserName", "userChip", "profileUrl", "totalKnockPlay", "totalNoKnockPlay", "totalKnockWin",
    "totalNoKnockWin", "isFBLogin", "CurrentLevelChips", "currentLevel", "Quest", "vibrate", "sound",
    "robots", "version", "profilePicIndex", "myProfile", "playgames", "FBLOGIN", "GplusCount", "rate",
    "rateDate", "LaunchDate", "collectcount", "pendingLevelUps", "QuestResetDate",
};

struct Loaded {
    PlayerDetail profile;
    int32_t level;
    int64_t levelChips;
    std::vector<int32_t> owedLevels;
    std::vector<QuestVo> daily, milestone;
    std::vector<RobotDetail> robots;
    bool operator==(const Loaded&) const = default;
};

// Starts the game over `values`, checks what loaded, quits; the state loaded and the store saved.
Loaded startAndQuit(std::map<std::string, engine::PrefValue>& values) {
    engine::Random::seed(7);
    auto prefs = std::make_unique<FuzzPrefs>();
    FuzzPrefs* store = prefs.get();
    store->values = values;
    auto platform = std::make_unique<engine::FakePlatform>();
    platform->cache = "/tmp/tonk-fuzz-cache";
    platform->data = "/tmp/tonk-fuzz-data";
    engine::Services services;
    services.prefs = std::move(prefs);
    services.platform = std::move(platform);
    services.http = std::make_unique<engine::FakeHttp>();
    services.audio = std::make_unique<engine::FakeAudio>();
    services.analytics = std::make_unique<engine::FakeAnalytics>();
    Loaded loaded;
    {
        engine::Engine engine(std::move(services));
        assembleGame(engine, {.collectTimer = true});
        platform::HeadlessRunner runner(engine);
        runner.frame();
        runner.frame();
        GS& gs = *GS::Inst;
        check(gs.currentLevel >= 1);
        check(gs.CurrentLevelChips >= 0);
        check(gs.myProfile.userChip >= 0);
        check(gs.myProfile.totalKnockPlay >= 0 && gs.myProfile.totalNoKnockPlay >= 0);
        check(gs.myProfile.totalKnockWin >= 0 && gs.myProfile.totalNoKnockWin >= 0);
        gs.myProfile.getWinKnockPercentage();
        gs.myProfile.getWinNoKnockPercentage();
        GS::FormatNumber(gs.myProfile.userChip);
        for (size_t i = 0; i < gs.pendingLevelUps.size(); ++i)
            check(gs.pendingLevelUps[i] >= 1 && gs.pendingLevelUps[i] < gs.currentLevel &&
                  (i == 0 || gs.pendingLevelUps[i - 1] < gs.pendingLevelUps[i]));
        loaded = {gs.myProfile,      gs.currentLevel, gs.CurrentLevelChips, gs.pendingLevelUps,
                  gs.DailyQuests, gs.mileStoneQuests, {}};
        for (const auto& robot : gs.ROBODetails.RoboPlayerDetails)
            if (robot) loaded.robots.push_back(*robot);
        engine.quit();
        values = store->values;
    }
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::logger()->set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::map<std::string, engine::PrefValue> values;
    while (in.remaining_bytes() > 0 && values.size() < 64) {
        const uint8_t pick = in.ConsumeIntegral<uint8_t>();
        std::string key = pick < 240 ? kKeys[pick % std::size(kKeys)] : in.ConsumeRandomLengthString(24);
        if (in.ConsumeBool()) values[key] = in.ConsumeIntegral<int64_t>();
        else values[key] = in.ConsumeRandomLengthString(512);
    }
    std::map<std::string, engine::PrefValue> saved = values;
    const Loaded first = startAndQuit(saved);
    // What was saved loads back as the state it was saved from.
    std::map<std::string, engine::PrefValue> again = saved;
    const Loaded second = startAndQuit(again);
    check(second == first);
    return 0;
}
