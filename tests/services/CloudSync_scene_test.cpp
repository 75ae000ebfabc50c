// Sign-in, the cloud sync between installations, score posts and the leaderboard screen, played
// on the assembled game with the folder cloud (two data stores sharing one cloud folder).
#include <fstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "app/GameAssembly.h"
#include "engine/Log.h"
#include "engine/fakes/FakePlayGames.h"
#include "engine/ui/Text.h"
#include "lobby/LeaderboardUI.h"
#include "lobby/SettingUI.h"
#include "platform/PrefsKillLoop.h"
#include "platform/desktop/AtomicFile.h"
#include "platform/desktop/FolderPlayGames.h"
#include "services/LeaderboardManager.h"
#include "state/GS.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayGamesStatus;

const char* const kRestored = "Congratulations!, Your previous game information restored";

struct Profile {
    std::string name;
    int64_t chips;
    int32_t knockPlay, knockWin, noKnockPlay, noKnockWin;
};

platform::FolderPlayGames::Options cloudAt(const fs::path& dir) {
    platform::FolderPlayGames::Options o;
    o.cloudDir = dir;
    return o;
}

// One installation of the game: its own store, the shared cloud folder.
class Installation {
public:
    explicit Installation(const fs::path& cloud, std::optional<Profile> stored = std::nullopt)
        : game_(TestGame::kDefaultSeed, std::make_unique<platform::FolderPlayGames>(cloudAt(cloud))) {
        if (stored) {
            auto& p = game_.prefs();
            p.setString("UserName", stored->name);
            p.setString("userChip", std::to_string(stored->chips));
            p.setInt("totalKnockPlay", stored->knockPlay);
            p.setInt("totalKnockWin", stored->knockWin);
            p.setInt("totalNoKnockPlay", stored->noKnockPlay);
            p.setInt("totalNoKnockWin", stored->noKnockWin);
            p.setInt("isFBLogin", 1);
            p.flush();
        }
        assembleGame(game_.engine());
        game_.frame();  // the long-lived components start: the profile is loaded
    }
    TestGame& game() { return game_; }
    GS& gs() { return *GS::Inst; }
    LeaderboardManager& lb() { return *LeaderboardManager::Inst; }
    // Signs in and lets the sync's open, read and commit answers arrive.
    void signIn() {
        lb().AuthenticateGplusService();
        game_.advance(0.2);
    }
    int toasts(const std::string& text) {
        int n = 0;
        for (auto& t : game_.platform().toasts) n += t.text == text;
        return n;
    }

private:
    TestGame game_;
};

// The slot as stored in the cloud folder.
struct Slot {
    bool readable = false;
    SAVEDATA data;
    int64_t playedTimeMs = 0;
    std::string description;
};

Slot readSlot(const fs::path& cloud) {
    Slot s;
    std::string error;
    auto bytes = platform::readWholeFile(cloud / "slots" / "Vantorebridge.slot", 1 << 20, error);
    auto file = bytes ? platform::FolderPlayGames::decodeSlotFile(*bytes) : std::nullopt;
    if (!file) return s;
    s.playedTimeMs = file->meta.playedTimeMs;
    s.description = file->meta.description;
    if (auto d = LeaderboardManager::DeserializeObject<SAVEDATA>(file->data, error)) {
        s.readable = true;
        s.data = *d;
    }
    return s;
}

// Puts a slot in the cloud as another installation would have committed it.
void writeSlot(const fs::path& cloud, std::vector<uint8_t> data, int64_t playedTimeMs) {
    platform::FolderPlayGames svc(cloudAt(cloud));
    svc.configure({});
    svc.authenticate({});
    svc.commitSlot({"Vantorebridge", "", 0, 0}, {playedTimeMs, "Saved at: earlier"}, std::move(data), {});
    svc.poll();
}

PlayerDetail profileOf(const Profile& p, bool fb = false) {
    PlayerDetail d;
    d.UserName = p.name;
    d.userChip = p.chips;
    d.totalKnockPlay = p.knockPlay;
    d.totalKnockWin = p.knockWin;
    d.totalNoKnockPlay = p.noKnockPlay;
    d.totalNoKnockWin = p.noKnockWin;
    d.isFBLogin = fb;
    return d;
}

std::vector<uint8_t> slotBytes(const PlayerDetail& p) { return LeaderboardManager::SerializeObject(SAVEDATA{p}); }

// --- the sync between installations -----------------------------------------------------------

TEST(CloudSync, ANewInstallationRestoresTheProfileOfOneThatPlayedMore) {
    struct Case { const char* what; Profile phone; Profile tablet; bool restores; };
    const Case cases[] = {
        {"more Classic tables", {"Ana", 91500, 12, 5, 0, 0}, {"", 0, 0, 0, 0, 0}, true},
        {"only more No Knock tables", {"Ana", 91500, 1, 1, 9, 4}, {"Tab", 20000, 3, 0, 2, 0}, true},
        {"equal counts: the local profile wins", {"Ana", 91500, 3, 1, 2, 0}, {"Tab", 20000, 3, 0, 2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tonktest::TempDir cloud;
        {
            Installation phone(cloud.path(), c.phone);
            phone.signIn();
            EXPECT_EQ(readSlot(cloud.path()).data.myInfo, profileOf(c.phone));
        }
        const bool fresh = c.tablet.name.empty();
        Installation tablet(cloud.path(), fresh ? std::nullopt : std::optional<Profile>(c.tablet));
        const PlayerDetail before = tablet.gs().myProfile;
        int profileChanges = 0;  // what the open lobby refreshes on
        tablet.gs().onProfileChanged.connect([&] { ++profileChanges; });
        tablet.signIn();
        const PlayerDetail expected = c.restores ? profileOf(c.phone) : before;
        EXPECT_EQ(tablet.gs().myProfile, expected);
        EXPECT_EQ(tablet.toasts(kRestored), c.restores ? 1 : 0);
        EXPECT_EQ(profileChanges, c.restores ? 1 : 0);
        EXPECT_EQ(readSlot(cloud.path()).data.myInfo, expected);  // the winner goes back to the slot
        EXPECT_EQ(tablet.game().prefs().getInt("playgames", -1), 1);
        // The restored profile reaches the store with the next save.
        tablet.gs().SaveData();
        EXPECT_EQ(tablet.game().prefs().getString("UserName"), expected.UserName);
        EXPECT_EQ(tablet.game().prefs().getString("userChip"), std::to_string(expected.userChip));
    }
}

TEST(CloudSync, AnUnreadableSlotIsLoggedAndOverwrittenWithTheLocalProfile) {
    const std::vector<std::vector<uint8_t>> slots = {{}, {0x00, 0x01, 0x02}, {'j', 'u', 'n', 'k'}};
    for (const auto& bytes : slots) {
        tonktest::TempDir cloud;
        if (!bytes.empty()) writeSlot(cloud.path(), bytes, 0);
        Installation inst(cloud.path(), Profile{"Ana", 70000, 2, 1, 0, 0});
        auto previous = engine::log::logger();
        auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
        auto logger = std::make_shared<spdlog::logger>("test", sink);
        logger->set_level(spdlog::level::debug);
        engine::log::setLogger(logger);
        inst.signIn();
        engine::log::setLogger(previous);
        bool logged = false;
        for (const auto& line : sink->last_formatted()) logged = logged || line.find("Exception =====") != std::string::npos;
        EXPECT_TRUE(logged) << bytes.size();
        EXPECT_EQ(readSlot(cloud.path()).data.myInfo, profileOf({"Ana", 70000, 2, 1, 0, 0}));
        EXPECT_EQ(inst.toasts(kRestored), 0);
    }
}

TEST(CloudSync, ARestoredLegacySignInIsMarkedInTheStore) {
    tonktest::TempDir cloud;
    writeSlot(cloud.path(), slotBytes(profileOf({"Ana", 1000, 4, 0, 0, 0}, true)), 0);
    Installation inst(cloud.path());
    EXPECT_FALSE(inst.game().prefs().hasKey("FBLOGIN"));
    inst.signIn();
    EXPECT_TRUE(inst.gs().myProfile.isFBLogin);
    EXPECT_EQ(inst.game().prefs().committed().at("FBLOGIN"), engine::MemoryPrefs::Value{std::string("yes")});
}

// Untrusted values are checked like the start-up load's: no negative chips or counters, valid UTF-8.
TEST(CloudSync, RestoredValuesAreChecked) {
    tonktest::TempDir cloud;
    PlayerDetail odd = profileOf({std::string("Z\xff\xfe", 3), -500, 10, -3, 1, -1});
    odd.profileUrl = "\xc3";
    writeSlot(cloud.path(), slotBytes(odd), 0);
    Installation inst(cloud.path());
    inst.signIn();
    const PlayerDetail& p = inst.gs().myProfile;
    EXPECT_EQ(p.UserName, "Z\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(p.profileUrl, "\xEF\xBF\xBD");
    EXPECT_EQ(p.userChip, 0);
    EXPECT_EQ(p.totalKnockPlay, 10);
    EXPECT_EQ(p.totalKnockWin, 0);
    EXPECT_EQ(p.totalNoKnockWin, 0);
}

// Conflicts go to the copy that played longest, so each commit must add to the recorded total.
TEST(CloudSync, EachCommitAddsAMinuteToTheRecordedPlayedTime) {
    constexpr int64_t kMinute = 60'000;
    struct Case { int64_t recorded, next; };
    const Case cases[] = {{(2 * 60 + 59) * kMinute, 3 * 60 * kMinute}, {3 * 60 * kMinute, (3 * 60 + 1) * kMinute}, {0, kMinute}};
    for (const Case& c : cases) {
        tonktest::TempDir cloud;
        writeSlot(cloud.path(), slotBytes(PlayerDetail{}), c.recorded);
        Installation inst(cloud.path(), Profile{"Ana", 70000, 2, 1, 0, 0});
        inst.lb().localTimeText = [] { return "12/24/2026 4:05:00 AM"; };
        inst.signIn();
        const Slot s = readSlot(cloud.path());
        EXPECT_EQ(s.playedTimeMs, c.next) << c.recorded;
        EXPECT_EQ(s.description, "Saved at: 12/24/2026 4:05:00 AM");
        EXPECT_EQ(LeaderboardManager::NextPlayedTimeMs(c.recorded), c.next);
    }
}

TEST(CloudSync, ReturningFromATableSyncsOnlyWhenSignedIn) {
    tonktest::TempDir cloud;
    Installation inst(cloud.path(), Profile{"Ana", 70000, 2, 1, 0, 0});
    inst.lb().WriteUpdateData();
    inst.game().advance(0.2);
    EXPECT_FALSE(readSlot(cloud.path()).readable);
    inst.signIn();
    inst.gs().myProfile.totalKnockPlay = 3;
    inst.lb().WriteUpdateData();
    inst.game().advance(0.2);
    EXPECT_EQ(readSlot(cloud.path()).data.myInfo.totalKnockPlay, 3);
    // Switched off in the settings: the session stays, but nothing is synced any more.
    inst.game().prefs().setInt("playgames", 0);
    inst.gs().myProfile.totalKnockPlay = 4;
    inst.lb().WriteUpdateData();
    inst.game().advance(0.2);
    EXPECT_EQ(readSlot(cloud.path()).data.myInfo.totalKnockPlay, 3);
    EXPECT_FALSE(inst.lb().socialAuthenitcated());
}

TEST(CloudSync, AFolderThatCannotHoldTheCloudFailsTheSignInWithTheToast) {
    tonktest::TempDir tmp;
    std::ofstream(tmp.path() / "file") << "x";
    Installation inst(tmp.path() / "file" / "cloud");
    inst.signIn();
    EXPECT_EQ(inst.toasts("Google play games not authenticate."), 1);
    EXPECT_EQ(inst.game().prefs().committed().at("playgames"), engine::MemoryPrefs::Value{0});
    EXPECT_FALSE(inst.lb().socialAuthenitcated());
}

// --- scores, the leaderboard screen, the settings' label, the daily spin ---------------------

class Signed : public ::testing::Test {
protected:
    Signed() {
        assembleGame(game.engine());
        game.frame();
    }
    engine::FakePlayGames& cloud() { return dynamic_cast<engine::FakePlayGames&>(game.playGames()); }
    LeaderboardManager& lb() { return *LeaderboardManager::Inst; }
    TestGame game;
};

TEST_F(Signed, ScoresArePostedOnlyWhileSignedInAndWanted) {
    EXPECT_EQ(cloud().configured, 1);
    EXPECT_TRUE(cloud().config.savedGames);
    lb().AuthenticateANDReport(1234);
    cloud().allowSignIn = true;
    lb().AuthenticateGplusService();
    game.advance(0.1);
    lb().AuthenticateANDReport(5678);
    game.prefs().setInt("playgames", 0);  // the player signed out in the settings
    lb().AuthenticateANDReport(9999);
    game.advance(0.1);
    // The sign-in posts the balance at once; later posts only while wanted.
    ASSERT_EQ(cloud().scores.size(), 2u);
    EXPECT_EQ(cloud().scores[0].score, GS::Inst->myProfile.userChip);
    EXPECT_EQ(cloud().scores[1].score, 5678);
    EXPECT_EQ(cloud().scores[1].leaderboardId, lb().leaderBoardID);
}

TEST_F(Signed, TheLeaderboardScreenListsTheScoresWithThePlayersRowMarked) {
    cloud().allowSignIn = true;
    lb().AuthenticateGplusService();
    game.advance(0.1);
    lb().AuthenticateANDReport(91500);
    lb().AuthenticateANDShowLeaderboard();
    game.advance(0.1);
    ASSERT_TRUE(LeaderboardUI::Inst);
    engine::Node* name = LeaderboardUI::Inst->node().findDeep("Row0");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->findDeep("Name")->getComponent<engine::Text>()->text, "You (you)");
    EXPECT_EQ(name->findDeep("Score")->getComponent<engine::Text>()->text, "91,500");
    EXPECT_NE(name->findDeep("Mark"), nullptr);
}

TEST_F(Signed, ALeaderboardThatCannotBeReadSaysSo) {
    cloud().allowSignIn = true;
    lb().AuthenticateGplusService();
    game.advance(0.1);
    cloud().leaderboardFails = true;
    lb().AuthenticateANDShowLeaderboard();
    game.advance(0.1);
    EXPECT_FALSE(LeaderboardUI::Inst);
    int told = 0;
    for (auto& t : game.platform().toasts) told += t.text == LeaderboardManager::kLeaderboardUnavailable;
    EXPECT_EQ(told, 1);
}

TEST(LeaderboardUI, ShowsTheBestRowsAndThePlayersOwnBelowThem) {
    std::vector<engine::LeaderboardRow> rows;
    for (int i = 1; i <= 12; ++i) rows.push_back({i, "P" + std::to_string(i), 1000 - i, i == 11});
    auto shown = LeaderboardUI::VisibleRows(rows);
    ASSERT_EQ(shown.size(), LeaderboardUI::kShownRows + 1);
    EXPECT_EQ(shown.back().playerName, "P11");
    rows[10].isPlayer = false;
    rows[2].isPlayer = true;
    EXPECT_EQ(LeaderboardUI::VisibleRows(rows).size(), LeaderboardUI::kShownRows);
}

TEST_F(Signed, TheSettingsLabelFollowsTheSignIn) {
    struct Case { int32_t stored; const char* label; };
    for (const Case c : {Case{-1, "CONNECT"}, Case{0, "CONNECT"}, Case{1, "CONNECTED"}})
        EXPECT_STREQ(LeaderboardManager::SignInLabel(c.stored), c.label);
    SettingUI& ui = SettingUI::Create(game.sceneRoot());
    game.advance(0.1);
    EXPECT_EQ(ui.gPlusText->text, "CONNECT");
    cloud().allowSignIn = true;
    ui.OnSettingBtnClick("gplus");
    game.advance(1.1);
    EXPECT_EQ(ui.gPlusText->text, "CONNECTED");
    ui.OnSettingBtnClick("gplus");  // signs out
    game.advance(1.1);
    EXPECT_EQ(ui.gPlusText->text, "CONNECT");
    EXPECT_FALSE(lb().socialAuthenitcated());
}

}  // namespace
