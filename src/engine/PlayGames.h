#pragma once
// The play-games service: sign-in, leaderboards and saved-game slots of the signed-in player.
// Every answer arrives through its callback from poll(), which the engine calls once per frame
// on the main thread, never from inside the call that asked.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/PollHint.h"

namespace engine {

// A saved-game slot as opened: its name and its recorded metadata.
struct SavedGame {
    std::string name;
    std::string description;
    int64_t playedTimeMs = 0;    // total played time recorded with the last commit
    int64_t modifiedUnixMs = 0;  // when the last commit happened (0: never committed)
};

// Metadata written with a commit.
struct SavedGameUpdate {
    int64_t playedTimeMs = 0;
    std::string description;
};

enum class PlayGamesStatus {
    Success,
    NotAuthenticated,  // no signed-in player
    BadRequest,        // a name or id the service does not accept
    Failed,            // the store could not be read or written
};

// Which copy wins when a slot exists in more than one version.
enum class SlotConflictPolicy { LongestPlaytime, MostRecentlyModified };

// One row of a leaderboard as the service shows it.
struct LeaderboardRow {
    int32_t rank = 0;          // 1 = best
    std::string playerName;
    int64_t score = 0;
    bool isPlayer = false;     // the signed-in player's own row
};

class PlayGames : public PollHint {
public:
    struct Config {
        bool savedGames = true;
        bool debugLog = false;
    };
    using AuthCallback = std::function<void(bool success)>;
    using StatusCallback = std::function<void(PlayGamesStatus)>;
    using LeaderboardCallback = std::function<void(PlayGamesStatus, const std::vector<LeaderboardRow>&)>;
    using OpenCallback = std::function<void(PlayGamesStatus, const SavedGame&)>;
    using ReadCallback = std::function<void(PlayGamesStatus, const std::vector<uint8_t>&)>;
    using CommitCallback = std::function<void(PlayGamesStatus, const SavedGame&)>;

    virtual ~PlayGames() = default;

    // Sets the client up (saved games on or off, debug log).
    virtual void configure(const Config& config) = 0;
    // Signs the local player in; the callback says whether it worked.
    virtual void authenticate(AuthCallback done) = 0;
    virtual bool isAuthenticated() const = 0;
    // Posts a score to a leaderboard (the service keeps each player's best).
    virtual void reportScore(const std::string& leaderboardId, int64_t score, StatusCallback done) = 0;
    // Shows a leaderboard: its rows, best first, go to `present`, which draws them.
    virtual void showLeaderboard(const std::string& leaderboardId, LeaderboardCallback present) = 0;
    // Opens a slot by name, creating an empty one when none exists; conflicting copies are
    // resolved by `policy` before the answer.
    virtual void openSlot(const std::string& name, SlotConflictPolicy policy, OpenCallback done) = 0;
    // Reads the bytes of an opened slot (empty for a slot never committed).
    virtual void readSlot(const SavedGame& slot, ReadCallback done) = 0;
    // Replaces an opened slot's bytes and metadata in one step.
    virtual void commitSlot(const SavedGame& slot, const SavedGameUpdate& update, std::vector<uint8_t> data,
                            CommitCallback done) = 0;

    // Delivers the answers that are ready; the engine calls it once per frame.
    virtual void poll() = 0;
    // Whether answers are waiting for poll().
    virtual bool busy() const = 0;
};

}  // namespace engine
