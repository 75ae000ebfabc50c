#pragma once
// Plays whole hands headless on a jumping virtual clock, the player's seat driven by a built-in
// policy through taps, double taps and drags on the real table (as a person would play).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/RobotStrength.h"

#include "engine/HandLedger.h"
#include "state/gameMode.h"

struct SimulationConfig {
    // Robot: the standard robot's decisions; Strong and Easy: those strengths' decisions;
    // Passive: draw, throw the highest.
    enum class Policy { Robot, Passive, Strong, Easy };
    int hands = 1000;                 // hands to play
    int players = 2;                  // 2 or 3 seats
    gameMode mode = gameMode::Classic;
    int64_t boot = 1000;              // the table's boot
    uint64_t seed = 1;                // the run's seed: with a hand's number it seeds that hand's generator
    Policy policy = Policy::Robot;    // how the player's seat plays
    std::vector<RobotStrength> seats;  // by player index when given: the player's seat, then each robot
    int speedPercent = 100;           // the animation speed option (100: the game's own timings)
    // Every hand is played on a table of its own seeded by (seed, hand number), so a hand plays the
    // same whichever hands are played with it. A run split into parts gives hand i to part
    // i mod shards; the parts add up to exactly the whole run.
    int shard = 0;                    // this part, 0 … shards − 1
    int shards = 1;                   // 1: the whole run
    std::function<void(int handsDone)> onHand;  // called after each finished hand (progress display)
    std::function<void()> onFrame;              // called after every engine frame (a test's look at the table)
    // Someone looks at the table (onFrame reading its labels): its words, counters and sounds are
    // kept up to date. Otherwise nobody is watching and the table skips them (the hands, their
    // frames and results are the same either way).
    bool watched = false;
    const std::atomic<bool>* stop = nullptr;    // when it turns true the run ends after the current hand
    engine::HandLedger* ledger = nullptr;       // records the hands (not owned); null: nothing is recorded
};

struct SimulationResult {
    struct Seat {
        int wins = 0;        // hands this seat won
        int64_t net = 0;     // chips won minus chips paid, over all hands
    };
    int hands = 0;
    int autoWins = 0, deckEmpty = 0, knocks = 0, tonks = 0;
    int stuck = 0;                  // hands abandoned because the table stopped moving (should stay 0)
    std::array<Seat, 3> seats{};    // by seat; seat 1 stays empty at a two-player table
    int64_t turns = 0;              // turns started over all hands
    int64_t virtualMicros = 0;      // virtual time the hands took, in whole microseconds (sums exactly)
    uint64_t frames = 0;            // engine frames the hands ran
    bool partial = false;           // stopped before all the hands asked for were played

    double averageTurns() const { return hands ? static_cast<double>(turns) / hands : 0; }
    double virtualSeconds() const { return static_cast<double>(virtualMicros) / 1e6; }
    // Adds another part of the same run (sharded results add exactly).
    void add(const SimulationResult& other);
};

// The seed of hand `hand` of a run of seed `seed`.
uint64_t handSeed(uint64_t seed, int hand);
// The most parts a run is split into.
inline constexpr int kMaxShards = 1000000;
// How many of a run's `hands` part `shard` (0-based) of `shards` plays.
int shardHands(int hands, int shard, int shards);

// The largest boot a run of `hands` hands can have with every chip figure exact: the player's seat
// is given 20 boots for each hand and a winner takes at most 3, so no balance passes 23 boots, and
// a seat's net moves by less than 3 boots a hand. Larger boots would saturate the balances.
int64_t largestBoot(int hands);

// Runs a simulation on its own engine (in-memory store, silent services).
SimulationResult runTableSimulation(const SimulationConfig& config);

// The result as an aligned text table / as JSON (both without wall-clock figures).
// Reads a result written by formatSimulationJson (its first line) back into its config and
// result; false, with the reason in `error`, when the text is not such a result.
bool parseSimulationJson(const std::string& text, SimulationConfig& config, SimulationResult& result, std::string& error);
// Adds the results of the parts of one run into exactly the whole run's result. Every part must
// come from the same run, each exactly once (a whole run is its only part); otherwise false with
// the reason.
bool mergeShards(const std::vector<std::string>& texts, SimulationConfig& config, SimulationResult& result,
                 std::string& error);

// Reads `--seats`: one strength per seat, comma-separated, exactly `players` of them. On failure
// returns false and says why in `error`.
bool parseSeats(const std::string& text, int players, std::vector<RobotStrength>& out, std::string& error);
// The seats' strengths as `--seats` takes them: "strong,standard".
std::string seatsText(const std::vector<RobotStrength>& seats);
std::string formatSimulationText(const SimulationConfig& config, const SimulationResult& r);
std::string formatSimulationJson(const SimulationConfig& config, const SimulationResult& r);
