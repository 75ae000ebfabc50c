#pragma once
// The play-games client: sign-in, the chip leaderboard and the cloud copy of the profile.
// One instance lives for the whole run.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class LeaderboardManager : public engine::Component {
public:
    // The single instance (set on creation, cleared when it goes).
    static engine::Ref<LeaderboardManager> Inst;

    std::string saveGame = "Vantorebridge";  // the saved-game slot
    std::string leaderBoardID;               // the leaderboard (a setting; empty = none)
    int32_t signInRequests = 0;              // sign-ins started in this run

    // Creates the instance on its own surviving node when none exists; returns it.
    static LeaderboardManager& ensure();

    // Whether the local player is signed in to the play-games service.
    bool socialAuthenitcated() const { return authenticated_; }
    // Signs in, then syncs the cloud copy.
    void AuthenticateGplusService();
    // Syncs the cloud copy when signed in.
    void WriteUpdateData();
    // Posts a score when signed in.
    void AuthenticateANDReport(int64_t score);
    // Shows the leaderboard screen.
    void AuthenticateANDShowLeaderboard();

    void awake() override;
    void onDestroy() override;

protected:
    bool authenticated_ = false;
};
