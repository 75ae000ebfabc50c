// The folder cloud: sign-in, slots shared by two installations, conflict copies, leaderboards.
#include "platform/desktop/FolderPlayGames.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/PrefsKillLoop.h"
#include "platform/desktop/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayGamesStatus;
using engine::SlotConflictPolicy;
using platform::FolderPlayGames;
using Bytes = std::vector<uint8_t>;

struct Cloud {
    explicit Cloud(fs::path dir, std::string name = "Ana", fs::path boards = {}) {
        int64_t* t = &now;
        svc = std::make_unique<FolderPlayGames>(FolderPlayGames::Options{dir, boards, name, [t] { return *t; }});
        svc->configure({});
    }
    bool signIn() {
        std::optional<bool> answer;
        svc->authenticate([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "answered inside the call";
        svc->poll();
        EXPECT_TRUE(answer);
        return answer.value_or(false);
    }
    engine::SavedGame open(const std::string& name, SlotConflictPolicy p = SlotConflictPolicy::LongestPlaytime,
                           PlayGamesStatus* st = nullptr) {
        engine::SavedGame out;
        svc->openSlot(name, p, [&](PlayGamesStatus s, const engine::SavedGame& g) { out = g; if (st) *st = s; });
        svc->poll();
        return out;
    }
    Bytes read(const engine::SavedGame& g, PlayGamesStatus* st = nullptr) {
        Bytes out;
        svc->readSlot(g, [&](PlayGamesStatus s, const Bytes& b) { out = b; if (st) *st = s; });
        svc->poll();
        return out;
    }
    PlayGamesStatus commit(const engine::SavedGame& g, int64_t playedMs, Bytes data) {
        PlayGamesStatus st = PlayGamesStatus::Failed;
        svc->commitSlot(g, {playedMs, "Saved at: x"}, std::move(data), [&](PlayGamesStatus s, const engine::SavedGame&) { st = s; });
        svc->poll();
        return st;
    }
    PlayGamesStatus post(const std::string& id, int64_t score) {
        PlayGamesStatus st = PlayGamesStatus::Failed;
        svc->reportScore(id, score, [&](PlayGamesStatus s) { st = s; });
        svc->poll();
        return st;
    }
    std::vector<engine::LeaderboardRow> board(const std::string& id, PlayGamesStatus* st = nullptr) {
        std::vector<engine::LeaderboardRow> out;
        svc->showLeaderboard(id, [&](PlayGamesStatus s, const std::vector<engine::LeaderboardRow>& r) { out = r; if (st) *st = s; });
        svc->poll();
        return out;
    }
    int64_t now = 1000;
    std::unique_ptr<FolderPlayGames> svc;
};

void writeSlot(const fs::path& file, int64_t playedMs, int64_t modified, Bytes data) {
    std::string error;
    ASSERT_TRUE(platform::writeFileAtomically(file, FolderPlayGames::encodeSlotFile({{"", "d", playedMs, modified}, data}), error));
}

TEST(FolderPlayGames, SignInNeedsAUsableFolder) {
    tonktest::TempDir tmp;
    std::ofstream(tmp.path() / "a-file") << "x";
    Cloud blocked(tmp.path() / "a-file" / "cloud");
    EXPECT_FALSE(blocked.signIn());
    EXPECT_FALSE(blocked.svc->isAuthenticated());
    EXPECT_EQ(blocked.post("chips", 5), PlayGamesStatus::NotAuthenticated);
    PlayGamesStatus st = PlayGamesStatus::Success;
    blocked.open("Vantorebridge", SlotConflictPolicy::LongestPlaytime, &st);
    EXPECT_EQ(st, PlayGamesStatus::NotAuthenticated);

    Cloud fine(tmp.path() / "new" / "cloud");  // made on the way
    EXPECT_TRUE(fine.signIn());
    EXPECT_TRUE(fine.svc->isAuthenticated());
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "new" / "cloud" / "account.json"));
}

TEST(FolderPlayGames, TwoInstallationsShareOneAccountAndItsSlots) {
    tonktest::TempDir tmp;
    Cloud phone(tmp.path()), tablet(tmp.path());
    ASSERT_TRUE(phone.signIn());
    ASSERT_TRUE(tablet.signIn());
    EXPECT_EQ(phone.svc->playerId(), tablet.svc->playerId());

    engine::SavedGame fresh = phone.open("Vantorebridge");
    EXPECT_EQ(fresh.playedTimeMs, 0);
    EXPECT_TRUE(phone.read(fresh).empty());  // a new slot holds nothing
    phone.now = 5000;
    ASSERT_EQ(phone.commit(fresh, 180000, {1, 2, 3}), PlayGamesStatus::Success);

    engine::SavedGame seen = tablet.open("Vantorebridge");
    EXPECT_EQ(seen.playedTimeMs, 180000);
    EXPECT_EQ(seen.description, "Saved at: x");
    EXPECT_EQ(seen.modifiedUnixMs, 5000);
    EXPECT_EQ(tablet.read(seen), (Bytes{1, 2, 3}));
    // Only the slot and the account are left: no temporary files.
    size_t files = 0;
    for (auto& e : fs::recursive_directory_iterator(tmp.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST(FolderPlayGames, NamesNeverLeaveTheirFolder) {
    tonktest::TempDir tmp;
    Cloud c(tmp.path() / "cloud");
    ASSERT_TRUE(c.signIn());
    for (const char* bad : {"", "../x", "a/b", "x.slot", ".hidden", "a b"}) {
        PlayGamesStatus st = PlayGamesStatus::Success;
        c.open(bad, SlotConflictPolicy::LongestPlaytime, &st);
        EXPECT_EQ(st, PlayGamesStatus::BadRequest) << bad;
        EXPECT_EQ(c.post(bad, 1), PlayGamesStatus::BadRequest) << bad;
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));
}

TEST(FolderPlayGames, ConflictCopiesAreResolvedOnOpen) {
    struct Case { SlotConflictPolicy policy; Bytes winner; };
    const Case cases[] = {{SlotConflictPolicy::LongestPlaytime, {2}}, {SlotConflictPolicy::MostRecentlyModified, {3}}};
    for (const Case& k : cases) {
        tonktest::TempDir tmp;
        Cloud c(tmp.path());
        ASSERT_TRUE(c.signIn());
        const fs::path slots = tmp.path() / "slots";
        writeSlot(slots / "Vantorebridge.slot", 600000, 10, {1});
        writeSlot(slots / "Vantorebridge (conflicted copy 2026-12-01).slot", 900000, 20, {2});
        writeSlot(slots / "Vantorebridge.sync-conflict-20261201-ABC.slot", 300000, 30, {3});
        writeSlot(slots / "Vantorebridge2.slot", 999999999, 40, {4});  // another slot
        engine::SavedGame g = c.open("Vantorebridge", k.policy);
        EXPECT_EQ(c.read(g), k.winner);
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(slots)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"Vantorebridge.slot", "Vantorebridge2.slot"}));
    }
}

TEST(FolderPlayGames, ADamagedSlotIsSetAsideAndOpensEmpty) {
    tonktest::TempDir tmp;
    Cloud c(tmp.path());
    ASSERT_TRUE(c.signIn());
    std::ofstream(tmp.path() / "slots" / "Vantorebridge.slot") << "TONKSLOT\x01garbage";
    PlayGamesStatus st = PlayGamesStatus::Failed;
    engine::SavedGame g = c.open("Vantorebridge", SlotConflictPolicy::LongestPlaytime, &st);
    EXPECT_EQ(st, PlayGamesStatus::Success);
    EXPECT_TRUE(c.read(g).empty());
    EXPECT_TRUE(fs::exists(tmp.path() / "slots" / "Vantorebridge.slot.broken"));
}

TEST(FolderPlayGames, ASecondDamagedSlotIsKeptBesideTheFirstNotOverIt) {
    tonktest::TempDir tmp;
    Cloud c(tmp.path());
    ASSERT_TRUE(c.signIn());
    const fs::path slot = tmp.path() / "slots" / "Vantorebridge.slot";
    const std::string damage[] = {"TONKSLOT\x01first", "TONKSLOT\x01second", "TONKSLOT\x01third"};
    for (const std::string& bytes : damage) {
        std::ofstream(slot, std::ios::binary) << bytes;
        EXPECT_TRUE(c.read(c.open("Vantorebridge", SlotConflictPolicy::LongestPlaytime)).empty());
    }
    auto text = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(text(slot.string() + ".broken"), damage[0]);
    EXPECT_EQ(text(slot.string() + ".broken-2"), damage[1]);
    EXPECT_EQ(text(slot.string() + ".broken-3"), damage[2]);
}

TEST(FolderPlayGames, SlotFilesAreReadStrictly) {
    const Bytes good = FolderPlayGames::encodeSlotFile({{"", "Saved at: y", 42, 7}, {9, 8}});
    auto back = FolderPlayGames::decodeSlotFile(good);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->meta.playedTimeMs, 42);
    EXPECT_EQ(back->data, (Bytes{9, 8}));
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(FolderPlayGames::decodeSlotFile(Bytes(good.begin(), good.begin() + static_cast<long>(n)))) << n;
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(FolderPlayGames::decodeSlotFile(longer));
}

TEST(FolderPlayGames, LeaderboardsKeepEachPlayersBestAndMarkThePlayer) {
    tonktest::TempDir tmp;
    const fs::path boards = tmp.path() / "shared-boards";
    Cloud ana(tmp.path() / "ana", "Ana", boards), ben(tmp.path() / "ben", "Ben", boards), cy(tmp.path() / "cy", "Cy", boards);
    PlayGamesStatus st = PlayGamesStatus::Success;
    ana.board("chips", &st);
    EXPECT_EQ(st, PlayGamesStatus::NotAuthenticated);
    ASSERT_TRUE(ana.signIn() && ben.signIn() && cy.signIn());
    EXPECT_TRUE(ana.board("chips").empty());
    EXPECT_EQ(ana.post("chips", 70000), PlayGamesStatus::Success);
    EXPECT_EQ(ana.post("chips", 20000), PlayGamesStatus::Success);  // lower: the best stays
    ben.now = 2000;
    EXPECT_EQ(ben.post("chips", 90000), PlayGamesStatus::Success);
    cy.now = 3000;
    EXPECT_EQ(cy.post("chips", 70000), PlayGamesStatus::Success);
    EXPECT_EQ(cy.post("other", 1), PlayGamesStatus::Success);

    auto rows = ana.board("chips");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].playerName, "Ben");
    EXPECT_EQ(rows[0].score, 90000);
    EXPECT_EQ(rows[1].playerName, "Ana");  // first to reach 70000
    EXPECT_EQ(rows[2].playerName, "Cy");
    EXPECT_EQ((std::vector<int32_t>{rows[0].rank, rows[1].rank, rows[2].rank}), (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ((std::vector<bool>{rows[0].isPlayer, rows[1].isPlayer, rows[2].isPlayer}), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(cy.board("chips")[2].isPlayer);

    std::ofstream(boards / "chips.json") << "{broken";
    EXPECT_TRUE(ana.board("chips").empty());  // set aside, starts again
    EXPECT_TRUE(fs::exists(boards / "chips.json.broken"));
}

// The process id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void touch(const fs::path& file, std::chrono::seconds age = {}) {
    std::ofstream(file) << "partial";
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

// A write's temporary goes once no write can be busy with it: its writer has ended, or it is old.
// Everything else in the folder stays, however close its name.
TEST(AtomicFile, StaleTemporariesGoAndNothingElse) {
    tonktest::TempDir tmp;
    const std::string dead = std::to_string(endedProcess()), self = std::to_string(::getpid());
    struct Case { std::string name; std::chrono::seconds age; bool removed; };
    const Case cases[] = {
        {".main.slot.tmp-" + dead + "-0", {}, true},             // its writer was killed
        {".account.json.tmp-" + self + "-3", std::chrono::hours(1), true},  // left long ago
        {".main.slot.tmp-" + self + "-4", {}, false},            // a write of this process, now
        {"main.slot", std::chrono::hours(1), false},
        {".main.slot.tmp-" + dead, std::chrono::hours(1), false},  // not the writer's pattern
        {"main.slot.tmp-" + dead + "-0", std::chrono::hours(1), false},
        {".main.slot.tmp-" + dead + "-x", std::chrono::hours(1), false},
        {"..tmp-" + dead + "-0", std::chrono::hours(1), false},
        {".hidden", std::chrono::hours(1), false},
    };
    for (const Case& c : cases) touch(tmp.path() / c.name, c.age);
    fs::create_directory(tmp.path() / (".dir.tmp-" + dead + "-1"));  // a folder, never removed
    const fs::path below = tmp.path() / "slots";
    fs::create_directory(below);
    touch(below / (".main.slot.tmp-" + dead + "-0"), std::chrono::hours(1));  // not this folder

    size_t expected = 0;
    for (const Case& c : cases) expected += c.removed;
    EXPECT_EQ(platform::removeStaleTemporaries(tmp.path(), std::chrono::seconds(60)), expected);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(tmp.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(tmp.path() / (".dir.tmp-" + dead + "-1")));
    EXPECT_TRUE(fs::exists(below / (".main.slot.tmp-" + dead + "-0")));
}

// A game killed while it wrote to the cloud left a temporary beside the slot: the next sign-in
// clears it, and the slot itself is untouched.
TEST(FolderPlayGames, TheNextStartClearsAKilledWritesTemporary) {
    tonktest::TempDir tmp;
    {
        Cloud before(tmp.path());
        ASSERT_TRUE(before.signIn());
        ASSERT_EQ(before.commit(before.open("Vantorebridge"), 1000, {7}), PlayGamesStatus::Success);
    }
    const fs::path left = tmp.path() / "slots" / (".Vantorebridge.slot.tmp-" + std::to_string(endedProcess()) + "-0");
    touch(left);
    Cloud next(tmp.path());
    ASSERT_TRUE(next.signIn());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(next.read(next.open("Vantorebridge")), (Bytes{7}));
}

}  // namespace
