#pragma once
// A plain player for the player's seat in a headless run (`tonk --headless --autoplay`): it
// answers the lobby's question about an unfinished hand with yes, opens a table from the lobby,
// plays each turn (draws, lays the melds and hits it holds, throws its highest card, now and then
// knocks) and plays again at the result screen. Its choices come from a generator of its own,
// never the game's, so a hand it played can be rebuilt from the record alone.
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "engine/Ref.h"

class DashboardUI;
class WinUI;

struct AutoPlayConfig {
    uint64_t seed = 1;
    int players = 2;
    bool noKnock = false;
    int64_t boot = 1000;
    // When set: once an unfinished hand has been rebuilt (or found not to be there), its state
    // goes into this JSON file and the run quits.
    std::string resumeReport;
};

class AutoPlayer {
public:
    explicit AutoPlayer(AutoPlayConfig config);
    // One look at the game after a frame; acts when something is due.
    void step();
    // The moves the player's seat has made.
    int moves() const { return moves_; }
    // Whether the resume report was due and could not be written.
    bool reportFailed() const { return reportFailed_; }

private:
    void playTurn();
    bool tryMove(const std::string& kind, const std::string& cards);
    void writeReport(bool resumed, const std::string& problem);

    AutoPlayConfig config_;
    std::mt19937_64 rng_;
    engine::Ref<DashboardUI> lobbySeen_;
    engine::Ref<WinUI> resultSeen_;
    double resultAt_ = -1;
    std::set<std::string> tried_;  // this turn's spreads and hits already tried
    bool resuming_ = false;
    bool reported_ = false;
    bool reportFailed_ = false;
    int moves_ = 0;
};
