// The global state on a running engine: start-up load, saving, migration, seating and utilities.
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "services/AnalyticsInit.h"
#include "app/GameAssembly.h"
#include "services/LeaderboardManager.h"
#include "state/GS.h"
#include "support/TestGame.h"

namespace {

using Value = engine::MemoryPrefs::Value;

class StateTest : public ::testing::Test {
protected:
    engine::MemoryPrefs* prefs = nullptr;
    engine::FakePlatform* platform = nullptr;
    engine::FakeAudio* audio = nullptr;
    engine::FakeAnalytics* analytics = nullptr;
    std::unique_ptr<TestGame> game;
    engine::Engine* eng = nullptr;
    std::filesystem::path cache;

    void SetUp() override {
        game.reset();
        game = std::make_unique<TestGame>(7);
        eng = &game->engine();
        prefs = &game->prefs();
        platform = &game->platform();
        audio = &game->audio();
        analytics = &game->analytics();
        cache = std::filesystem::temp_directory_path() /
                ("tonk-state-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(cache);
        platform->cache = cache.string();
        eng->scenes().registerScene("Playing", [](engine::Node&) {});
        eng->scenes().registerScene("Dashboard", [](engine::Node&) {});
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(cache);
    }

    void store(const std::string& key, Value v) {
        if (auto* i = std::get_if<int>(&v)) prefs->setInt(key, *i);
        else prefs->setString(key, std::get<std::string>(v));
        prefs->flush();
    }
    std::optional<Value> committed(const std::string& key) const {
        auto it = prefs->committed().find(key);
        if (it == prefs->committed().end()) return std::nullopt;
        return it->second;
    }
    // Creates the state with its service components and runs the first frame (the start-up load).
    GS& startGame() {
        assembleGame(*eng, {.collectTimer = false});
        eng->scenes().registerScene("Playing", [](engine::Node&) {});
        eng->scenes().registerScene("Dashboard", [](engine::Node&) {});
        GS& gs = *GS::Inst;
        eng->step(1.0 / 60);
        return gs;
    }
    static RobotRef robot(int32_t id, int64_t chip) {
        return std::make_shared<RobotDetail>(RobotDetail{id, "R" + std::to_string(id), chip});
    }
};

TEST_F(StateTest, FirstStartWithAnEmptyStore) {
    GS& gs = startGame();
    ASSERT_EQ(GS::Inst.get(), &gs);
    const std::string& name = gs.myProfile.UserName;
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.substr(0, 2), "G-");
    int number = std::stoi(name.substr(2));
    EXPECT_GE(number, 111111);
    EXPECT_LT(number, 999999);
    EXPECT_EQ(gs.myProfile.userChip, 50000);
    EXPECT_EQ(gs.myProfile.totalKnockPlay + gs.myProfile.totalKnockWin + gs.myProfile.totalNoKnockPlay +
                  gs.myProfile.totalNoKnockWin, 0);
    EXPECT_TRUE(gs.myProfile.isFBLogin);
    EXPECT_EQ(gs.currentLevel, 1);
    EXPECT_EQ(gs.CurrentLevelChips, 0);
    EXPECT_TRUE(gs.isFirst);
    EXPECT_TRUE(gs.isSoundOn);
    EXPECT_TRUE(gs.isVibrateOn);
    EXPECT_EQ(gs.profilePicIndex, 0);
    EXPECT_EQ(gs.profilePic.name, "U_1");
    EXPECT_TRUE(gs.ROBODetails.sameAs(rosterFromText(gs.BaseXmlFile)));
    EXPECT_FALSE(gs.ROBODetails.RoboPlayerDetails.empty());
    EXPECT_EQ(gs.OriginalCard.size(), 52u);
    EXPECT_EQ(&gs.robo_pic, &gs.user_pic);
    EXPECT_TRUE(prefs->committed().empty());  // loading writes nothing
    // The icon cache file is the game's icon, written by the platform in the cache folder.
    EXPECT_EQ(gs.GameIconPath, (cache / "icon.png").string());
    ASSERT_EQ(platform->pictures.size(), 1u);
    EXPECT_EQ(platform->pictures[0].path, gs.GameIconPath);
    EXPECT_EQ(platform->pictures[0].rgba, RgbaImage::gameIcon().pixels);
}

TEST_F(StateTest, LinksAndServicesComeFromTheSettingsOnly) {
    {
        GS& gs = startGame();
        EXPECT_TRUE(gs.getShareRateUrl().empty());
        EXPECT_TRUE(gs.getSTORELink().empty());
        EXPECT_TRUE(gs.serviceURL.empty() && gs.promotionalURL.empty());
    }
    engine::Settings::install(engine::Settings({{"store.gameUrl", "http://127.0.0.1:9/game"},
                                                {"store.developerPage", "http://127.0.0.1:9/dev"},
                                                {"promo.host", "http://127.0.0.1:8080/"},
                                                {"leaderboard.id", "chips"}}));
    SetUp();
    GS& gs = startGame();
    engine::Settings::install(engine::Settings{});
    EXPECT_EQ(gs.getShareRateUrl(), "http://127.0.0.1:9/game");
    EXPECT_EQ(gs.getSTORELink(), "http://127.0.0.1:9/dev");
    EXPECT_EQ(gs.serviceURL, "http://127.0.0.1:8080/services/more_game");
    EXPECT_EQ(gs.promotionalURL, "http://127.0.0.1:8080/services/promotional");
    ASSERT_TRUE(LeaderboardManager::Inst.get());
    EXPECT_EQ(LeaderboardManager::Inst->leaderBoardID, "chips");
}

TEST_F(StateTest, SurvivesSceneChanges) {
    GS& gs = startGame();
    gs.LoadNextLevel("Dashboard");
    eng->step(1.0 / 60);
    gs.LoadNextLevel("Playing");
    eng->step(1.0 / 60);
    EXPECT_EQ(GS::Inst.get(), &gs);
    EXPECT_EQ(eng->scenes().activeScene(), "Playing");
}

TEST_F(StateTest, UnwritableIconLeavesNoPathAndStillStarts) {
    platform->picturesWritable = false;
    GS& gs = startGame();
    EXPECT_TRUE(gs.GameIconPath.empty());
    EXPECT_EQ(gs.myProfile.userChip, 50000);
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> stored;
    std::function<void(const GS&)> expect;
};

class StoredKeys : public StateTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StoredKeys, ReadAsTheyShould) {
    for (auto& [k, v] : GetParam().stored) store(k, v);
    GetParam().expect(startGame());
}

const KeyCase keyCases[] = {
    {"FbLoginZeroIsTrue", {{"isFBLogin", 0}}, [](const GS& g) { EXPECT_TRUE(g.myProfile.isFBLogin); }},
    {"FbLoginOneIsFalse", {{"isFBLogin", 1}}, [](const GS& g) { EXPECT_FALSE(g.myProfile.isFBLogin); }},
    {"FbLoginOtherIsFalse", {{"isFBLogin", 5}}, [](const GS& g) { EXPECT_FALSE(g.myProfile.isFBLogin); }},
    // A number stored as decimal text reads like the integer; other text reads as absent.
    {"FbLoginTextOneIsFalse", {{"isFBLogin", std::string("1")}}, [](const GS& g) { EXPECT_FALSE(g.myProfile.isFBLogin); }},
    {"FbLoginWordIsTrue", {{"isFBLogin", std::string("yes")}}, [](const GS& g) { EXPECT_TRUE(g.myProfile.isFBLogin); }},
    {"CounterAsText", {{"totalKnockPlay", std::string("3")}}, [](const GS& g) { EXPECT_EQ(g.myProfile.totalKnockPlay, 3); }},
    {"ChipsParse", {{"userChip", std::string("9223372036854775807")}},
     [](const GS& g) { EXPECT_EQ(g.myProfile.userChip, INT64_MAX); }},
    {"ChipsNegativeIsRepaired", {{"userChip", std::string("-40")}}, [](const GS& g) { EXPECT_EQ(g.myProfile.userChip, 0); }},
    {"ChipsJunkIsZero", {{"userChip", std::string("12 chips")}}, [](const GS& g) { EXPECT_EQ(g.myProfile.userChip, 0); }},
    {"ChipsTooLargeIsZero", {{"userChip", std::string("9223372036854775808")}},
     [](const GS& g) { EXPECT_EQ(g.myProfile.userChip, 0); }},
    {"ChipsAsInteger", {{"userChip", 700}}, [](const GS& g) { EXPECT_EQ(g.myProfile.userChip, 700); }},
    {"NameKept", {{"UserName", std::string("Zoë")}}, [](const GS& g) { EXPECT_EQ(g.myProfile.UserName, "Zoë"); }},
    {"NameRepaired", {{"UserName", std::string("A\xff")}},
     [](const GS& g) { EXPECT_EQ(g.myProfile.UserName, "A\xEF\xBF\xBD"); }},
    {"NegativeCountersAreZero", {{"totalKnockPlay", -3}, {"totalNoKnockWin", 4}},
     [](const GS& g) {
         EXPECT_EQ(g.myProfile.totalKnockPlay, 0);
         EXPECT_EQ(g.myProfile.totalNoKnockWin, 4);
     }},
    {"SoundOffVibrateOn", {{"sound", 0}, {"vibrate", 1}},
     [](const GS& g) {
         EXPECT_FALSE(g.isSoundOn);
         EXPECT_TRUE(g.isVibrateOn);
     }},
    {"SwitchOtherValuesAreOff", {{"sound", 2}, {"vibrate", -1}},
     [](const GS& g) {
         EXPECT_FALSE(g.isSoundOn);
         EXPECT_FALSE(g.isVibrateOn);
     }},
    {"SwitchAsText", {{"sound", std::string("0")}}, [](const GS& g) { EXPECT_FALSE(g.isSoundOn); }},
    {"SwitchAsWordIsOn", {{"sound", std::string("off")}}, [](const GS& g) { EXPECT_TRUE(g.isSoundOn); }},
    {"LevelOnlyWithVersion", {{"currentLevel", std::string("9")}, {"CurrentLevelChips", std::string("5")}},
     [](const GS& g) {
         EXPECT_TRUE(g.isFirst);
         EXPECT_EQ(g.currentLevel, 1);
         EXPECT_EQ(g.CurrentLevelChips, 0);
     }},
    {"LevelWithVersion",
     {{"version", std::string("1.0")}, {"currentLevel", std::string("9")}, {"CurrentLevelChips", std::string("5")}},
     [](const GS& g) {
         EXPECT_FALSE(g.isFirst);
         EXPECT_EQ(g.currentLevel, 9);
         EXPECT_EQ(g.CurrentLevelChips, 5);
     }},
    {"OwedLevelBonusesBelowTheLevelInRisingOrder",
     {{"version", std::string("1.0")}, {"currentLevel", std::string("6")},
      {"pendingLevelUps", std::string(R"([0,2,2,1,3,"4",5.5,5,6,9])")}},
     [](const GS& g) { EXPECT_EQ(g.pendingLevelUps, (std::vector<int32_t>{2, 3, 5})); }},
    {"OwedLevelBonusesUnreadableOweNothing",
     {{"version", std::string("1.0")}, {"currentLevel", std::string("6")}, {"pendingLevelUps", std::string("{2}")}},
     [](const GS& g) { EXPECT_TRUE(g.pendingLevelUps.empty()); }},
    {"LevelBelowOneIsOne", {{"version", std::string("1.0")}, {"currentLevel", std::string("-4")}},
     [](const GS& g) { EXPECT_EQ(g.currentLevel, 1); }},
    {"LevelUnreadableIsOne", {{"version", std::string("1.0")}, {"currentLevel", std::string("9x")},
                              {"CurrentLevelChips", std::string("lots")}},
     [](const GS& g) {
         EXPECT_EQ(g.currentLevel, 1);
         EXPECT_EQ(g.CurrentLevelChips, 0);
     }},
    {"VersionAsNumber", {{"version", std::string("1.25")}, {"Quest", std::string(R"({"DailyQuest":[{"id":3}]})")}},
     [](const GS& g) {
         EXPECT_EQ(g.version, "1.25");
         ASSERT_EQ(g.DailyQuests.size(), 1u);
         EXPECT_EQ(g.DailyQuests[0].id, 3);
         EXPECT_TRUE(g.mileStoneQuests.empty());
     }},
    {"QuestsMissingReadAsAnOlderVersion", {{"version", std::string("1.25")}},
     [](const GS& g) {
         EXPECT_FALSE(g.isFirst);
         EXPECT_EQ(g.version, "0");
         // The quest start-up then merged this version's tables in.
         EXPECT_FALSE(g.DailyQuests.empty());
         EXPECT_FALSE(g.mileStoneQuests.empty());
     }},
    {"QuestsUnreadableReadAsAnOlderVersion", {{"version", std::string("1.25")}, {"Quest", std::string("{\"Daily")}},
     [](const GS& g) { EXPECT_EQ(g.version, "0"); }},
    {"AvatarIndex", {{"profilePicIndex", 3}},
     [](const GS& g) {
         EXPECT_EQ(g.profilePicIndex, 3);
         EXPECT_EQ(g.profilePic.name, "U_4");
     }},
    {"AvatarIndexOutOfRangeIsZero", {{"profilePicIndex", 500}},
     [](const GS& g) {
         EXPECT_EQ(g.profilePicIndex, 0);
         EXPECT_EQ(g.profilePic.name, "U_1");
     }},
    {"StoredRoster", {{"robots", std::string(R"({"RoboPlayerDetails":[{"userId":40,"username":"Q","chip":7}]})")}},
     [](const GS& g) {
         ASSERT_EQ(g.ROBODetails.RoboPlayerDetails.size(), 1u);
         EXPECT_EQ(*g.ROBODetails.RoboPlayerDetails[0], (RobotDetail{40, "Q", 7}));
     }},
};

INSTANTIATE_TEST_SUITE_P(State, StoredKeys, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateTest, UnreadableRosterSendsTheEventAndRebuilds) {
    for (const char* text : {"{\"RoboPlayerDetails\":[{\"userId\":1", "[]", "\xff"}) {
        SetUp();
        store("robots", std::string(text));
        GS& gs = startGame();
        EXPECT_TRUE(gs.ROBODetails.sameAs(rosterFromText(gs.BaseXmlFile))) << text;
        ASSERT_EQ(analytics->events.size(), 1u) << text;
        EXPECT_EQ(analytics->events[0].name, "RobotSerializationException");
        EXPECT_TRUE(analytics->events[0].params.empty());
        TearDown();
    }
}

TEST_F(StateTest, EventsNeedNetworkAndTheAnalyticsComponent) {
    startGame();
    GS::FabricCustomeEvents("Offers", {{"k", 1}});
    platform->networkReachable = false;
    GS::FabricCustomeEvents("Dropped");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "Offers");
    EXPECT_EQ(analytics->events[0].params, (engine::EventParams{{"data", R"({"k":1})"}}));
}

TEST_F(StateTest, SaveDataWritesEveryKeyAndFlushes) {
    GS& gs = startGame();
    gs.myProfile = PlayerDetail{"Ann", 123456789012LL, "pic", 4, 3, 2, 1, true};
    gs.isSoundOn = false;
    gs.currentLevel = 12;
    gs.CurrentLevelChips = 9000;
    gs.pendingLevelUps = {10, 11};
    gs.handInPlay = 77;
    gs.DailyQuests = {{1, "Win", QuestType::WonGame, 500, 5, 2, gameMode::NoKnock, false}};
    gs.mileStoneQuests.clear();
    gs.ROBODetails.RoboPlayerDetails = {robot(2, 99)};
    platform->versionText = "1.5";
    int flushes = prefs->flushCount();
    gs.SaveData();
    EXPECT_GT(prefs->flushCount(), flushes);
    const std::map<std::string, Value> expected = {
        {"vibrate", 1},
        {"sound", 0},
        {"robots", std::string(R"({"RoboPlayerDetails":[{"userId":2,"username":"R2","chip":99}]})")},
        {"version", std::string("1.5")},
        {"UserName", std::string("Ann")},
        {"userChip", std::string("123456789012")},
        {"profileUrl", std::string("pic")},
        {"totalKnockPlay", 4},
        {"totalKnockWin", 3},
        {"totalNoKnockPlay", 2},
        {"totalNoKnockWin", 1},
        {"isFBLogin", 0},
        {"CurrentLevelChips", std::string("9000")},
        {"currentLevel", std::string("12")},
        {"pendingLevelUps", std::string("[10,11]")},
        {"handInPlay", std::string("77")},
        {"Quest", std::string(R"({"DailyQuest":[{"id":1,"Name":"Win","questType":2,"Bonus":500,"TargetValue":5,)"
                              R"("AchievedValue":2,"tableType":1,"isCompleted":false}],"MilestoneQuest":[]})")},
    };
    EXPECT_EQ(prefs->committed(), expected);
    gs.myProfile.isFBLogin = false;
    gs.SavePlayerInfo();
    EXPECT_EQ(committed("isFBLogin"), Value{1});
}

TEST_F(StateTest, SavedStateReadsBackOnTheNextStart) {
    {
        GS& gs = startGame();
        gs.myProfile.UserName = "Ann";
        gs.myProfile.userChip = 777;
        gs.myProfile.totalNoKnockWin = 6;
        gs.currentLevel = 4;
        gs.ROBODetails.RoboPlayerDetails[0]->chip = 31;
        eng->setPaused(true);
    }
    auto saved = prefs->committed();
    SetUp();
    for (auto& [k, v] : saved) store(k, v);
    GS& gs = startGame();
    EXPECT_EQ(gs.myProfile.UserName, "Ann");
    EXPECT_EQ(gs.myProfile.userChip, 777);
    EXPECT_EQ(gs.myProfile.totalNoKnockWin, 6);
    EXPECT_EQ(gs.currentLevel, 4);
    EXPECT_FALSE(gs.isFirst);
    EXPECT_EQ(gs.ROBODetails.RoboPlayerDetails[0]->chip, 31);
}

TEST_F(StateTest, PauseSavesResumeDoesNotQuitSaves) {
    GS& gs = startGame();
    gs.myProfile.userChip = 4242;
    eng->setPaused(true);
    EXPECT_EQ(committed("userChip"), Value{std::string("4242")});
    EXPECT_TRUE(committed("robots") && committed("version") && committed("Quest") && committed("sound"));
    int flushes = prefs->flushCount();
    gs.myProfile.userChip = 1;
    eng->setPaused(false);
    EXPECT_EQ(prefs->flushCount(), flushes);
    EXPECT_EQ(committed("userChip"), Value{std::string("4242")});
    eng->quit();
    EXPECT_EQ(committed("userChip"), Value{std::string("1")});
}

TEST_F(StateTest, PauseBeforeTheLoadDoesNotOverwriteTheStore) {
    store("userChip", std::string("900"));
    GS::ensure();
    eng->setPaused(true);  // before the first frame ran the start-up load
    EXPECT_EQ(committed("userChip"), Value{std::string("900")});
}

TEST_F(StateTest, LegacyProfileIsMigratedAndDeleted) {
    store("myProfile", std::string(R"({"userChip":8800,"UserName":"Old","totalKnockWin":3,"isFBLogin":false})"));
    platform->versionText = "2.0";
    GS& gs = startGame();
    EXPECT_FALSE(committed("myProfile"));
    EXPECT_EQ(committed("UserName"), Value{std::string("Old")});
    EXPECT_EQ(committed("userChip"), Value{std::string("8800")});
    EXPECT_EQ(committed("totalKnockWin"), Value{3});
    EXPECT_EQ(committed("isFBLogin"), Value{1});  // plain false, written inverted
    EXPECT_EQ(committed("version"), Value{std::string("2.0")});
    EXPECT_EQ(committed("currentLevel"), Value{std::string("1")});
    EXPECT_EQ(committed("Quest"), Value{std::string(R"({"DailyQuest":[],"MilestoneQuest":[]})")});
    EXPECT_EQ(committed("robots"), Value{std::string(R"({"RoboPlayerDetails":[]})")});
    EXPECT_EQ(committed("sound"), Value{1});
    EXPECT_EQ(gs.myProfile.UserName, "Old");
    EXPECT_EQ(gs.myProfile.userChip, 8800);
    EXPECT_FALSE(gs.myProfile.isFBLogin);
    EXPECT_FALSE(gs.isFirst);
    EXPECT_TRUE(gs.ROBODetails.RoboPlayerDetails.empty());
    EXPECT_EQ(gs.version, "0");  // no quests yet: the quest start-up merges this version's tables
    // The first table start rebuilds the roster.
    gs.boot_amount = 500;
    gs.LoadPlayScene();
    EXPECT_EQ(gs.roboDetails.size(), 1u);
    EXPECT_EQ(gs.ROBODetails.RoboPlayerDetails.size(), rosterFromText(gs.BaseXmlFile).RoboPlayerDetails.size());
}

TEST_F(StateTest, UnreadableLegacyProfileIsDroppedAndTheCurrentKeysKept) {
    store("myProfile", std::string("{\"UserName\":"));
    store("userChip", std::string("31337"));
    GS& gs = startGame();
    EXPECT_FALSE(committed("myProfile"));
    EXPECT_EQ(committed("userChip"), Value{std::string("31337")});
    EXPECT_EQ(gs.myProfile.userChip, 31337);
}

TEST_F(StateTest, QualifyingIsStrictlyAboveFiveBoots) {
    GS& gs = startGame();
    gs.boot_amount = 1000;
    EXPECT_FALSE(gs.isQualifying(RobotDetail{1, "a", 5000}));
    EXPECT_TRUE(gs.isQualifying(RobotDetail{1, "a", 5001}));
    gs.boot_amount = INT64_MAX;
    EXPECT_FALSE(gs.isQualifying(RobotDetail{1, "a", INT64_MAX}));
}

TEST_F(StateTest, NewTableSeatsDistinctQualifyingRobotsAndCountsThePlay) {
    GS& gs = startGame();
    struct Case { int32_t seats; gameMode mode; const char* event; };
    for (Case c : {Case{2, gameMode::Classic, "Classic"}, Case{3, gameMode::NoKnock, "NoKnock"}}) {
        analytics->events.clear();
        gs.totalPlayer = c.seats;
        gs._gameMode = c.mode;
        gs.boot_amount = 500000;
        gs.addChips(gs.boot_amount);  // the player can pay it
        gs.myProfile.totalKnockPlay = gs.myProfile.totalNoKnockPlay = 0;
        gs.LoadPlayScene();
        ASSERT_EQ(gs.roboDetails.size(), static_cast<size_t>(c.seats - 1));
        std::set<int32_t> ids;
        for (auto& seat : gs.roboDetails) {
            EXPECT_GT(seat._detail->chip, 5 * 500000LL);
            EXPECT_TRUE(seat.player_cards.empty());
            EXPECT_TRUE(ids.insert(seat._detail->userId).second);
            // The seat holds the roster's own record.
            bool inRoster = false;
            for (auto& r : gs.ROBODetails.RoboPlayerDetails) inRoster |= r == seat._detail;
            EXPECT_TRUE(inRoster);
            EXPECT_EQ(seat.playerProPic.name, "U_" + std::to_string(seat._detail->userId));
        }
        EXPECT_EQ(gs.myProfile.totalKnockPlay, c.mode == gameMode::Classic ? 1 : 0);
        EXPECT_EQ(gs.myProfile.totalNoKnockPlay, c.mode == gameMode::NoKnock ? 1 : 0);
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].name, c.event);
        eng->step(1.0 / 60);
        EXPECT_EQ(eng->scenes().activeScene(), "Playing");
    }
}

TEST_F(StateTest, BalanceNeverGoesBelowZero) {
    GS& gs = startGame();
    std::vector<int64_t> told;
    gs.onWalletChanged.connect([&](int64_t b) { told.push_back(b); });
    EXPECT_EQ(gs.addChips(-50001), 0);
    EXPECT_EQ(gs.addChips(INT64_MIN), 0);
    EXPECT_EQ(gs.addChips(5), 5);
    EXPECT_EQ(told, (std::vector<int64_t>{0, 0, 5}));
}

TEST_F(StateTest, TableWhoseBootCannotBePaidDoesNotStart) {
    GS& gs = startGame();
    struct Case { int64_t chips, boot; bool starts; };
    for (Case c : {Case{10000, 10000, true}, Case{9999, 10000, false}, Case{0, 500, false},
                   Case{50000, 0, false}, Case{50000, -10000, false}}) {
        SCOPED_TRACE(testing::Message() << c.chips << " chips, boot " << c.boot);
        gs.LoadNextLevel("Dashboard");
        eng->step(1.0 / 60);
        gs.addChips(c.chips - gs.myProfile.userChip);
        gs.boot_amount = c.boot;
        const int32_t plays = gs.myProfile.totalKnockPlay;
        platform->toasts.clear();
        for (bool again : {false, true}) {
            if (again) gs.LoadPlayAgainScene();
            else gs.LoadPlayScene();
            eng->step(1.0 / 60);
            EXPECT_EQ(eng->scenes().activeScene(), c.starts ? "Playing" : "Dashboard");
        }
        EXPECT_EQ(gs.myProfile.totalKnockPlay, plays + (c.starts ? 2 : 0));
        EXPECT_EQ(platform->toasts.size(), c.starts ? 0u : 2u);
        if (!c.starts) EXPECT_EQ(platform->toasts[0].text, GS::kNotEnoughChips);
    }
}

TEST_F(StateTest, ThreeSeatsNeedThreeQualifyingRobotsElseTheRosterIsRebuilt) {
    GS& gs = startGame();
    gs.totalPlayer = 3;
    gs.boot_amount = 1000;
    struct Case { std::vector<int64_t> chips; bool rebuilt; };
    const Case cases[] = {
        {{5001, 5001, 5001, 10}, false},
        {{5001, 5001, 5000, 10}, true},  // two are not enough
    };
    for (const auto& c : cases) {
        gs.ROBODetails.RoboPlayerDetails.clear();
        for (size_t i = 0; i < c.chips.size(); ++i)
            gs.ROBODetails.RoboPlayerDetails.push_back(robot(static_cast<int32_t>(100 + i), c.chips[i]));
        gs.LoadPlayScene();
        bool fromText = gs.ROBODetails.RoboPlayerDetails.size() == rosterFromText(gs.BaseXmlFile).RoboPlayerDetails.size();
        EXPECT_EQ(fromText, c.rebuilt);
        ASSERT_EQ(gs.roboDetails.size(), 2u);
        for (auto& seat : gs.roboDetails) EXPECT_GT(seat._detail->chip, 5000);
    }
}

TEST_F(StateTest, ARosterThatCannotQualifyStillSeatsEveryone) {
    GS& gs = startGame();
    gs.BaseXmlFile = R"([{"id":1,"un":"A","chip":"10"},{"id":2,"un":"B","chip":"20"}])";
    gs.ReInitRobot();
    gs.totalPlayer = 3;
    gs.boot_amount = 1000;
    gs.LoadPlayScene();
    ASSERT_EQ(gs.roboDetails.size(), 2u);
    EXPECT_NE(gs.roboDetails[0]._detail->userId, gs.roboDetails[1]._detail->userId);
    for (auto& seat : gs.roboDetails) EXPECT_TRUE(gs.isQualifying(*seat._detail));
    // An empty roster text gets robots of its own.
    gs.BaseXmlFile = "";
    gs.LoadPlayScene();
    ASSERT_EQ(gs.roboDetails.size(), 2u);
    EXPECT_NE(gs.roboDetails[0]._detail->userId, gs.roboDetails[1]._detail->userId);
    EXPECT_EQ(gs.ROBODetails.RoboPlayerDetails.size(), 2u);
    for (auto& seat : gs.roboDetails) EXPECT_TRUE(gs.isQualifying(*seat._detail));
}

TEST_F(StateTest, PlayAgainKeepsRobotsWithABootAndReplacesTheOthers) {
    GS& gs = startGame();
    gs.ROBODetails.RoboPlayerDetails = {robot(1, 1000), robot(2, 999), robot(3, 50000), robot(4, 60000)};
    gs.boot_amount = 1000;
    gs.totalPlayer = 3;
    gs.roboDetails.clear();
    for (int id : {1, 2}) {
        TablePlayerInfo seat;
        seat._detail = gs.ROBODetails.RoboPlayerDetails[static_cast<size_t>(id - 1)];
        seat.playerProPic = engine::Sprite{"kept"};
        gs.roboDetails.push_back(seat);
    }
    gs.myProfile.totalKnockPlay = 0;
    gs.LoadPlayAgainScene();
    ASSERT_EQ(gs.roboDetails.size(), 2u);
    EXPECT_EQ(gs.roboDetails[0]._detail->userId, 1);  // exactly one boot: stays
    EXPECT_EQ(gs.roboDetails[0].playerProPic.name, "kept");
    int32_t replacement = gs.roboDetails[1]._detail->userId;
    EXPECT_TRUE(replacement == 3 || replacement == 4) << replacement;
    EXPECT_EQ(gs.myProfile.totalKnockPlay, 1);
}

TEST_F(StateTest, PlayAgainWithNoQualifyingRobotLeftStillFillsTheSeat) {
    GS& gs = startGame();
    gs.ROBODetails.RoboPlayerDetails = {robot(1, 5), robot(2, 4000)};
    gs.boot_amount = 1000;
    gs.roboDetails.assign(1, TablePlayerInfo{});
    gs.roboDetails[0]._detail = gs.ROBODetails.RoboPlayerDetails[0];
    gs.LoadPlayAgainScene();
    ASSERT_EQ(gs.roboDetails.size(), 1u);
    EXPECT_EQ(gs.roboDetails[0]._detail->userId, 2);
    EXPECT_TRUE(gs.isQualifying(*gs.roboDetails[0]._detail));
}

TEST_F(StateTest, RobotPictures) {
    GS& gs = startGame();
    gs.user_pic.clear();
    for (int i = 1; i <= 6; ++i) gs.user_pic.push_back(engine::Sprite{"U_" + std::to_string(i)});
    gs.boot_amount = 0;
    std::set<std::string> seen;
    for (int k = 0; k < 200; ++k) {
        gs.roboDetails.clear();
        gs.ROBODetails.RoboPlayerDetails = {robot(7, 10)};
        seen.insert(gs.getRobo(false).playerProPic.name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"U_1", "U_2", "U_3", "U_4", "U_5"}));
    gs.roboDetails.clear();
    gs.ROBODetails.RoboPlayerDetails = {robot(6, 10)};
    EXPECT_EQ(gs.getRobo(false).playerProPic.name, "U_6");
    gs.roboDetails.clear();
    gs.ROBODetails.RoboPlayerDetails = {robot(0, 10)};
    EXPECT_TRUE(gs.getRobo(false).playerProPic.empty());  // no "U_0": no picture
}

TEST(StateFormat, FormatNumber) {
    struct Case { int64_t n; const char* text; };
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {999999, "999,999"}, {-5000, "-5,000"},
        {-1000000, "-1,000,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"},
        {1000000, "1M"}, {1250000, "1.25M"}, {1200000, "1.2M"}, {1005000, "1.01M"}, {1004999, "1M"},
        {999999999, "1000M"}, {1000000000, "1B"}, {1234567890, "1.23B"}, {5000000000000, "5T"},
        {INT64_MAX, "9223372.04T"},
    };
    for (const auto& c : cases) EXPECT_EQ(GS::FormatNumber(c.n), c.text) << c.n;
}

TEST(StateFormat, HexToColor) {
    auto previous = engine::log::logger();
    struct Case { const char* hex; engine::Color c; bool warns; };
    const Case cases[] = {
        {"A7FFFFFF", {167 / 255.f, 1, 1, 1}, false},
        {"00ff8040", {0, 1, 128 / 255.f, 64 / 255.f}, false},
        {"FFFFFFFFextra", {1, 1, 1, 1}, false},
        {"FFF", engine::Color::white(), true},
        {"00FF00G0", engine::Color::white(), true},
        {"", engine::Color::white(), true},
    };
    for (const auto& c : cases) {
        auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
        engine::log::setLogger(std::make_shared<spdlog::logger>("test", sink));
        EXPECT_EQ(GS::HexToColor(c.hex), c.c) << c.hex;
        auto lines = sink->last_formatted();
        bool warned = !lines.empty() && lines.back().find("Something Wrong with parse string to Hex !!") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.hex;
    }
    engine::log::setLogger(previous);
}

TEST(StateFormat, AddCurve) {
    const std::vector<engine::Vec3> pts{{0, 0, 0}, {10, 40, 0}, {30, 40, 1}, {50, -10, 2}};
    auto path = GS::AddCurve(pts, 20);
    ASSERT_EQ(path.size(), 20u);
    EXPECT_EQ(path.front(), pts[0]);
    EXPECT_EQ(path.back(), pts[3]);
    engine::Vec3 mid = GS::CalculateBezierPoint(0.5f, pts[0], pts[1], pts[2], pts[3]);
    EXPECT_FLOAT_EQ(mid.x, (0 + 3 * 10 + 3 * 30 + 50) / 8.f);
    EXPECT_FLOAT_EQ(mid.y, (0 + 3 * 40 + 3 * 40 - 10) / 8.f);
    EXPECT_FLOAT_EQ(mid.z, (0 + 0 + 3 * 1 + 2) / 8.f);
    auto t = 7.f / 19.f;
    auto p7 = GS::CalculateBezierPoint(t, pts[0], pts[1], pts[2], pts[3]);
    EXPECT_FLOAT_EQ(path[7].x, p7.x);
    for (size_t n : {0u, 3u, 5u}) EXPECT_TRUE(GS::AddCurve(std::vector<engine::Vec3>(n), 20).empty()) << n;
    EXPECT_TRUE(GS::AddCurve(pts, 0).empty());
    EXPECT_EQ(GS::AddCurve(pts, 1), std::vector<engine::Vec3>{pts[0]});
    EXPECT_EQ(GS::AddCurve(pts, 2), (std::vector<engine::Vec3>{pts[0], pts[3]}));
}

TEST_F(StateTest, SoundEffectsFollowTheSwitch) {
    GS& gs = startGame();
    gs.PlaySFX(4);
    gs.PlaySFX(99);
    gs.PlaySFX(-1);
    gs.isSoundOn = false;
    gs.PlaySFX(0);
    ASSERT_EQ(audio->played.size(), 1u);
    EXPECT_EQ(audio->played[0].clip, gs._Clips[4]);
    EXPECT_EQ(audio->played[0].source, gs.SFX);
}

TEST_F(StateTest, CustomToastWaitsInRealTime) {
    GS& gs = startGame();
    eng->setTimeScale(0);
    gs.startCoroutine(gs.ShowCustomToastMessage(2500, 1.0f));
    for (int i = 0; i < 50; ++i) eng->step(1.0 / 60);
    EXPECT_TRUE(platform->toasts.empty());
    for (int i = 0; i < 15; ++i) eng->step(1.0 / 60);
    ASSERT_EQ(platform->toasts.size(), 1u);
    EXPECT_EQ(platform->toasts[0].text, "2500 chips added to your account.");
    EXPECT_EQ(platform->toasts[0].duration, 2);
    GS::ShowToastMsg("hi", 3);
    EXPECT_EQ(platform->toasts.back().duration, 3);
}

TEST_F(StateTest, InternetFollowsThePlatform) {
    startGame();
    EXPECT_TRUE(GS::internetAvail());
    platform->networkReachable = false;
    EXPECT_FALSE(GS::internetAvail());
}

}  // namespace
