// Every stored key holding anything: the start-up load and the next save never fail and every
// value it reads lands in range.
#include <random>

#include <gtest/gtest.h>

#include "app/GameAssembly.h"
#include "engine/Engine.h"
#include "engine/fakes/FakeAnalytics.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryPrefs.h"
#include "state/GS.h"
#include "state/StoredJson.h"

namespace {

const char* const kKeys[] = {"UserName", "userChip", "profileUrl", "totalKnockPlay", "totalNoKnockPlay",
                             "totalKnockWin", "totalNoKnockWin", "isFBLogin", "CurrentLevelChips", "currentLevel",
                             "Quest", "vibrate", "sound", "robots", "version", "profilePicIndex", "myProfile"};

const char* const kSeeds[] = {
    R"({"DailyQuest":[{"id":0,"Name":"Play","questType":8,"Bonus":1000,"TargetValue":20,"AchievedValue":3,"tableType":1,"isCompleted":true}],"MilestoneQuest":[]})",
    R"({"RoboPlayerDetails":[{"userId":3,"username":"Teodor","chip":2875000},{"userId":4,"username":"S","chip":9}]})",
    R"({"UserName":"Ann","userChip":50000,"profileUrl":"","totalKnockPlay":0,"totalKnockWin":2,"totalNoKnockPlay":0,"totalNoKnockWin":0,"isFBLogin":true})",
    "9223372036854775807", "-2147483648", "1.0", "", "\xff\xfe", "99999999999999999999999",
};

// A seed text with random bytes flipped, cut or inserted.
std::string mutate(std::mt19937& rng, std::string s) {
    int edits = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int e = 0; e < edits; ++e) {
        if (s.empty()) s.push_back('{');
        size_t at = std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
        switch (rng() % 4) {
            case 0: s[at] = static_cast<char>(rng()); break;
            case 1: s.resize(at); break;
            case 2: s.insert(at, 1, "{}[]\",:-09e.\\"[rng() % 14]); break;
            default: s.insert(at, kSeeds[rng() % std::size(kSeeds)]); break;
        }
    }
    return s;
}

TEST(StoredGarbage, StartUpAndSaveStayInRange) {
    std::mt19937 rng(20261223);
    for (int round = 0; round < 300; ++round) {
        engine::Services s;
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        auto platform = std::make_unique<engine::FakePlatform>();
        platform->cache = "/nonexistent-tonk-cache/\x01";  // the icon cannot be written either
        for (const char* key : kKeys) {
            if (rng() % 3 == 0) continue;
            if (rng() % 3 == 0) prefs->setInt(key, static_cast<int>(rng()));
            else prefs->setString(key, mutate(rng, kSeeds[rng() % std::size(kSeeds)]));
        }
        prefs->flush();
        auto* store = prefs.get();
        s.prefs = std::move(prefs);
        s.platform = std::move(platform);
        s.analytics = std::make_unique<engine::FakeAnalytics>();
        engine::Engine eng(std::move(s));
        assembleGame(eng, {.collectTimer = false});
        eng.scenes().registerScene("Playing", [](engine::Node&) {});
        GS& gs = *GS::Inst;
        eng.step(1.0 / 60);

        SCOPED_TRACE(round);
        EXPECT_GE(gs.currentLevel, 1);
        EXPECT_GE(gs.CurrentLevelChips, 0);
        EXPECT_GE(gs.myProfile.totalKnockPlay, 0);
        EXPECT_GE(gs.myProfile.totalNoKnockWin, 0);
        EXPECT_EQ(stored::validUtf8(gs.myProfile.UserName), gs.myProfile.UserName);
        EXPECT_LT(static_cast<size_t>(gs.profilePicIndex), gs.user_pic.size());
        EXPECT_FALSE(store->hasKey("myProfile"));
        for (auto& r : gs.ROBODetails.RoboPlayerDetails) EXPECT_TRUE(r != nullptr);

        // A table still starts and the state saves and reads back.
        gs.boot_amount = 500000;
        gs.totalPlayer = 3;
        gs.addChips(gs.boot_amount);  // whatever the stored balance was, this boot can be paid
        gs.LoadPlayScene();
        EXPECT_EQ(gs.roboDetails.size(), 2u);
        gs.SaveData();
        ROBODetail back;
        EXPECT_TRUE(roboDetailFromText(store->getString("robots"), back));
        EXPECT_TRUE(back.sameAs(gs.ROBODetails));
    }
}

}  // namespace
