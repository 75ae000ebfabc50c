#pragma once
// A play-games service whose cloud is a folder: the player's account, saved-game slots and
// leaderboards are files in it. Two installations (two data folders) pointed at one cloud folder
// share one account, as a phone and a tablet do; a folder kept in sync between machines makes it
// a real cloud. Every file is replaced atomically, so a crash leaves the old or the new version.
//
//   <cloud>/account.json            the player's id and display name
//   <cloud>/slots/<name>.slot       one saved game: metadata and bytes
//   <leaderboards>/<id>.json        every player's best score (default <cloud>/leaderboards)
//
// Copies of a slot that a folder-sync tool leaves on conflicts ("<name> (conflicted copy).slot",
// "<name>.sync-conflict-….slot") are resolved when the slot is opened.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/DeferredCalls.h"
#include "engine/PlayGames.h"

namespace platform {

class FolderPlayGames : public engine::PlayGames {
public:
    struct Options {
        std::filesystem::path cloudDir;        // empty: defaultCloudDir()
        std::filesystem::path leaderboardDir;  // empty: <cloudDir>/leaderboards
        std::string playerName;                // shown on leaderboards; empty: the account's, $USER or "Player"
        std::function<int64_t()> clock;        // Unix milliseconds; empty: the system clock
    };

    explicit FolderPlayGames(Options options);

    // $XDG_DATA_HOME/tonk-cloud, or ~/.local/share/tonk-cloud: beside, not inside, the data folder.
    static std::filesystem::path defaultCloudDir();
    // Slot names and leaderboard ids become file names: letters, digits, '_' and '-', 1 to 64.
    static bool isValidName(const std::string& name);

    void configure(const Config& config) override;
    void authenticate(AuthCallback done) override;
    bool isAuthenticated() const override { return signedIn_; }
    void reportScore(const std::string& leaderboardId, int64_t score, StatusCallback done) override;
    void showLeaderboard(const std::string& leaderboardId, LeaderboardCallback present) override;
    void openSlot(const std::string& name, engine::SlotConflictPolicy policy, OpenCallback done) override;
    void readSlot(const engine::SavedGame& slot, ReadCallback done) override;
    void commitSlot(const engine::SavedGame& slot, const engine::SavedGameUpdate& update, std::vector<uint8_t> data,
                    CommitCallback done) override;
    void poll() override { calls_.runAll(); }
    bool busy() const override { return !calls_.empty(); }

    const std::filesystem::path& cloudDir() const { return options_.cloudDir; }
    const std::string& playerId() const { return playerId_; }
    std::filesystem::path slotFile(const std::string& name) const;

    // A slot file's content: metadata and bytes (name not included). Exposed for tests.
    struct SlotFile {
        engine::SavedGame meta;
        std::vector<uint8_t> data;
    };
    static std::vector<uint8_t> encodeSlotFile(const SlotFile& f);
    static std::optional<SlotFile> decodeSlotFile(const std::vector<uint8_t>& bytes);

private:
    struct Entry {
        std::string playerId, name;
        int64_t score = 0;
        int64_t updatedUnixMs = 0;
    };
    bool signIn(std::string& error);
    std::filesystem::path boardFile(const std::string& id) const;
    std::vector<Entry> loadBoard(const std::string& id);
    engine::PlayGamesStatus gate(const std::string& name, bool needsSlots) const;
    void debug(const std::string& what) const;

    Options options_;
    Config config_;
    bool signedIn_ = false;
    std::string playerId_;
    std::string playerName_;
    engine::DeferredCalls calls_;
};

}  // namespace platform
