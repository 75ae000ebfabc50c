#include "services/LeaderboardManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Settings.h"
#include "services/PlayGamesSwitch.h"
#include "services/SaveDataCodec.h"
#include "cards/ChipMath.h"
#include "state/GS.h"
#include "state/SettingKeys.h"
#include "state/StoredJson.h"

engine::Ref<LeaderboardManager> LeaderboardManager::Inst;

namespace {
// The leaderboard of a local cloud when no id is configured.
const char* const kDefaultLeaderboard = "chips";
const char* const kPlayGamesKey = "playgames";
constexpr int64_t kOneMinuteMs = 60'000;
}  // namespace

template <>
std::vector<uint8_t> LeaderboardManager::SerializeObject<SAVEDATA>(const SAVEDATA& record) {
    return savedata::encode(record);
}

template <>
std::optional<SAVEDATA> LeaderboardManager::DeserializeObject<SAVEDATA>(std::span<const uint8_t> bytes,
                                                                        std::string& error) {
    SAVEDATA out;
    if (!savedata::decode(bytes, out, error)) return std::nullopt;
    return out;
}

LeaderboardManager& LeaderboardManager::ensure() {
    if (auto* m = Inst.get()) return *m;
    auto& node = engine::app().sceneRoot().createChild("LeaderboardManager");
    return node.addComponent<LeaderboardManager>();
}

void LeaderboardManager::awake() {
    Inst = ref<LeaderboardManager>();
    node().dontDestroyOnLoad();
    leaderBoardID = engine::Settings::current().get(setting::kLeaderboardId, kDefaultLeaderboard);
}

// Sign-in is not started here: the lobby, the settings and the daily spin start it.
void LeaderboardManager::start() {
    engine::PlayGames::Config config;
    config.savedGames = true;
    config.debugLog = engine::Settings::current().getBool(setting::kAdsTesting);
    engine::app().playGames().configure(config);
    savedCloudDetail = SAVEDATA{};
}

void LeaderboardManager::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

// --- rules ----------------------------------------------------------------------------------

bool LeaderboardManager::CloudCopyWins(const PlayerDetail& cloud, const PlayerDetail& local) {
    return cloud.totalKnockPlay > local.totalKnockPlay || cloud.totalNoKnockPlay > local.totalNoKnockPlay;
}

int64_t LeaderboardManager::NextPlayedTimeMs(int64_t recordedMs) {
    return chip_math::add(std::max<int64_t>(0, recordedMs), kOneMinuteMs);
}

PlayerDetail LeaderboardManager::CheckedProfile(PlayerDetail p) {
    p.UserName = stored::validUtf8(p.UserName);
    p.profileUrl = stored::validUtf8(p.profileUrl);
    p.userChip = std::max<int64_t>(0, p.userChip);
    for (int32_t* c : {&p.totalKnockPlay, &p.totalKnockWin, &p.totalNoKnockPlay, &p.totalNoKnockWin})
        *c = std::max(0, *c);
    return p;
}

const char* LeaderboardManager::SignInLabel(int32_t playgames) { return playgames == 1 ? "CONNECTED" : "CONNECT"; }

bool LeaderboardManager::socialAuthenitcated() const {
    // A player who signed out or declined keeps the service's session, but nothing uses it.
    return engine::app().playGames().isAuthenticated() && !playgames::switchedOff();
}

// --- sign-in --------------------------------------------------------------------------------

void LeaderboardManager::AuthenticateGplusService() {
    ++signInRequests;
    auto self = ref<LeaderboardManager>();
    engine::app().playGames().authenticate([self](bool ok) {
        if (auto* m = self.get()) m->OnAuthenticated(ok);
    });
}

void LeaderboardManager::OnAuthenticated(bool success) {
    if (!success) GS::ShowToastMsg("Google play games not authenticate.", 2);
    // Stored before the sync, which looks at it.
    auto& prefs = engine::app().prefs();
    prefs.setInt(kPlayGamesKey, success ? 1 : 0);
    prefs.flush();
    if (!success || !engine::app().playGames().isAuthenticated()) return;
    // The balance is posted at once, so the leaderboard holds it before the lobby next refreshes.
    if (GS* gs = GS::Inst.get()) AuthenticateANDReport(gs->myProfile.userChip);
    WriteUpdatedScore();
}

// --- the sync -------------------------------------------------------------------------------

void LeaderboardManager::WriteUpdateData() {
    if (socialAuthenitcated()) WriteUpdatedScore();
}

void LeaderboardManager::WriteUpdatedScore() {
    if (!socialAuthenitcated()) return;
    auto self = ref<LeaderboardManager>();
    ReadSavedGame(saveGame, [self](engine::PlayGamesStatus st, const engine::SavedGame& slot) {
        if (auto* m = self.get()) m->OnSlotOpened(st, slot);
    });
}

void LeaderboardManager::ReadSavedGame(const std::string& name, engine::PlayGames::OpenCallback done) {
    engine::app().playGames().openSlot(name, engine::SlotConflictPolicy::LongestPlaytime, std::move(done));
}

void LeaderboardManager::OnSlotOpened(engine::PlayGamesStatus status, const engine::SavedGame& slot) {
    if (status != engine::PlayGamesStatus::Success) {
        engine::log::debug("cloud sync: slot {} not opened", saveGame);
        return;
    }
    openedSlot = slot;
    auto self = ref<LeaderboardManager>();
    engine::app().playGames().readSlot(slot, [self](engine::PlayGamesStatus st, const std::vector<uint8_t>& bytes) {
        if (auto* m = self.get()) m->OnSlotRead(st, bytes);
    });
}

void LeaderboardManager::OnSlotRead(engine::PlayGamesStatus status, const std::vector<uint8_t>& bytes) {
    GS* gs = GS::Inst.get();
    if (status != engine::PlayGamesStatus::Success || !gs) {
        engine::log::debug("cloud sync: slot {} not read", saveGame);
        return;
    }
    std::string error;
    if (auto cloud = DeserializeObject<SAVEDATA>(bytes, error)) {
        savedCloudDetail = *cloud;
        const PlayerDetail c = CheckedProfile(cloud->myInfo);
        if (CloudCopyWins(c, gs->myProfile)) {
            const int64_t before = gs->myProfile.userChip;
            PlayerDetail restored = c;
            restored.userChip = before;  // the balance changes through the wallet
            gs->myProfile = restored;
            gs->addChips(chip_math::clamp128(static_cast<__int128>(c.userChip) - before));
            if (gs->myProfile.isFBLogin) {
                engine::app().prefs().setString("FBLOGIN", "yes");
                engine::app().prefs().flush();
            }
            UpdateDetails();
        }
    } else {
        engine::log::debug("Exception ====={}", error);
    }
    savedCloudDetail.myInfo = gs->myProfile;
    WriteSavedGame(openedSlot, SerializeObject(savedCloudDetail), [](engine::PlayGamesStatus, const engine::SavedGame&) {});
}

void LeaderboardManager::WriteSavedGame(const engine::SavedGame& meta, std::vector<uint8_t> bytes,
                                        engine::PlayGames::CommitCallback done) {
    engine::SavedGameUpdate update;
    update.playedTimeMs = NextPlayedTimeMs(meta.playedTimeMs);
    update.description = "Saved at: " + (localTimeText ? localTimeText() : std::string());
    engine::app().playGames().commitSlot(meta, update, std::move(bytes), std::move(done));
}

void LeaderboardManager::UpdateDetails() {
    onProfileRestored();
    GS::ShowToastMsg("Congratulations!, Your previous game information restored", 3);
}

// --- leaderboard ----------------------------------------------------------------------------

void LeaderboardManager::AuthenticateANDReport(int64_t score) {
    if (!socialAuthenitcated()) return;
    engine::app().playGames().reportScore(leaderBoardID, score, [](engine::PlayGamesStatus) {});
}

void LeaderboardManager::AuthenticateANDShowLeaderboard() {
    if (playgames::switchedOff()) return;
    auto self = ref<LeaderboardManager>();
    engine::app().playGames().showLeaderboard(
        leaderBoardID, [self](engine::PlayGamesStatus st, const std::vector<engine::LeaderboardRow>& rows) {
            auto* m = self.get();
            GS* gs = GS::Inst.get();
            if (!m || !gs) return;
            if (st != engine::PlayGamesStatus::Success) {
                // The player asked for it: say so rather than show nothing.
                engine::log::debug("leaderboard not shown");
                GS::ShowToastMsg(kLeaderboardUnavailable, 2);
                return;
            }
            m->leaderboardRows = rows;
            if (gs->leaderboardPrefeb) gs->leaderboardPrefeb(engine::app().sceneRoot());
        });
}
