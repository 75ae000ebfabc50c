#pragma once
// The record kept in the cloud slot: the player's profile and nothing else.
#include "state/PlayerDetail.h"

struct SAVEDATA {
    PlayerDetail myInfo;  // a new record holds a new profile (50000 chips, empty name, zero counters)

    bool operator==(const SAVEDATA&) const = default;
};
