#pragma once
// The play-games client: sign-in, the chip leaderboard and the cloud copy of the profile.
// One instance lives for the whole run; it talks to the engine's play-games service, whose
// answers arrive on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Hook.h"
#include "engine/PlayGames.h"
#include "engine/Ref.h"
#include "services/SAVEDATA.h"

class LeaderboardManager : public engine::Component {
public:
    // The single instance (set on creation, cleared when it goes).
    static engine::Ref<LeaderboardManager> Inst;

    // Package id of the platform's play-games app.
    static constexpr const char* kPlayGamesPackage = "com.google.android.play.games";
    // The toast when a leaderboard the player asked for cannot be read.
    static constexpr const char* kLeaderboardUnavailable = "The leaderboard could not be loaded. Please try again later.";

    std::string saveGame = "Vantorebridge";  // the saved-game slot
    std::string leaderBoardID;               // the leaderboard (setting leaderboard.id)
    SAVEDATA savedCloudDetail;               // the record read from and written to the slot
    engine::SavedGame openedSlot;            // the slot as last opened (its metadata goes back with the commit)
    std::vector<engine::LeaderboardRow> leaderboardRows;  // what the leaderboard screen shows
    int32_t signInRequests = 0;              // sign-ins started in this run
    // The local date and time in the general date-time form (the assembly supplies the clock).
    std::function<std::string()> localTimeText;

    engine::Hook<> onProfileRestored;  // the cloud copy replaced the profile (the lobby refreshes)

    // Creates the instance on its own surviving node when none exists; returns it.
    static LeaderboardManager& ensure();

    // Signed in to the play-games service, and the player has not switched it off ("playgames" 0).
    bool socialAuthenitcated() const;
    // Signs in, then syncs the cloud copy.
    void AuthenticateGplusService();
    // Syncs the cloud copy when signed in.
    void WriteUpdateData();
    // The sync: the slot's profile wins when it has played more tables in either mode; the
    // winner is written back to the slot.
    void WriteUpdatedScore();
    // Posts a score when signed in.
    void AuthenticateANDReport(int64_t score);
    // Shows this leaderboard's stored scores in the game's leaderboard screen.
    void AuthenticateANDShowLeaderboard();
    // Opens a slot (longest played time wins a conflict).
    void ReadSavedGame(const std::string& name, engine::PlayGames::OpenCallback done);
    // Commits a slot: played time one minute beyond the slot's recorded total, description "Saved at: …".
    void WriteSavedGame(const engine::SavedGame& meta, std::vector<uint8_t> bytes, engine::PlayGames::CommitCallback done);
    // Announces a restore: the lobby refreshes and the player is told.
    void UpdateDetails();

    // The slot's bytes for a record, and a record from a slot's bytes (nullopt, with `error`, when
    // the bytes hold none). Only SAVEDATA has a slot form.
    template <class T>
    static std::vector<uint8_t> SerializeObject(const T& record);
    template <class T>
    static std::optional<T> DeserializeObject(std::span<const uint8_t> bytes, std::string& error);

    // --- rules ------------------------------------------------------------------------------
    // The cloud copy replaces the local profile when it played more tables in either mode.
    static bool CloudCopyWins(const PlayerDetail& cloud, const PlayerDetail& local);
    // Played time of the next commit: the slot's recorded total plus one minute.
    static int64_t NextPlayedTimeMs(int64_t recordedMs);
    // A cloud profile checked like the start-up load: no negative chips or counters, names as valid UTF-8.
    static PlayerDetail CheckedProfile(PlayerDetail p);
    // The settings' sign-in label for the stored "playgames" value (absent: -1).
    static const char* SignInLabel(int32_t playgames);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void OnAuthenticated(bool success);
    void OnSlotOpened(engine::PlayGamesStatus status, const engine::SavedGame& slot);
    void OnSlotRead(engine::PlayGamesStatus status, const std::vector<uint8_t>& bytes);
};

template <>
std::vector<uint8_t> LeaderboardManager::SerializeObject<SAVEDATA>(const SAVEDATA& record);
template <>
std::optional<SAVEDATA> LeaderboardManager::DeserializeObject<SAVEDATA>(std::span<const uint8_t> bytes, std::string& error);
