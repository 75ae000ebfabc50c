#pragma once
// The four kinds of table a scene test plays whole hands on (two or three seats, classic or no
// knock), each with its own policy for the player's seat.
#include <string>

#include "app/TableSimulator.h"
#include "state/gameMode.h"

struct TableKind {
    int players;
    gameMode mode;
    SimulationConfig::Policy policy;
};

inline constexpr TableKind kTableKinds[] = {
    {2, gameMode::Classic, SimulationConfig::Policy::Robot},
    {2, gameMode::NoKnock, SimulationConfig::Policy::Passive},
    {3, gameMode::Classic, SimulationConfig::Policy::Strong},
    {3, gameMode::NoKnock, SimulationConfig::Policy::Robot},
};

// "2 players, classic", for test traces.
inline std::string tableKindName(const TableKind& t) {
    return std::to_string(t.players) + " players, " + (t.mode == gameMode::Classic ? "classic" : "no knock");
}

// A run of `hands` hands of seed `seed` on that kind of table.
inline SimulationConfig tableKindRun(const TableKind& t, int hands, uint64_t seed) {
    SimulationConfig run;
    run.hands = hands;
    run.players = t.players;
    run.mode = t.mode;
    run.policy = t.policy;
    run.seed = seed;
    return run;
}
