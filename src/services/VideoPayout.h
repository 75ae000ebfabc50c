#pragma once
// Where the reward of a completed rewarded video goes, the same for both video services: a free
// spin while the free-spin screen is open, otherwise chips into the wallet and one watched video
// for the quests. The game's assembly connects the screens above to it.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Hook.h"

class VideoPayout {
public:
    // Whether the free-spin screen is open (set by the assembly; unset reads as closed).
    std::function<bool()> freeSpinOpen;
    // The free-spin screen takes the reward as a spin.
    engine::Hook<> onFreeSpin;
    // A video paid chips (quests count it).
    engine::Hook<int64_t> onChipsPaid;

    // Pays one completed video: the spin, or `draw()` chips credited to the wallet. Returns the
    // chips, or nothing when the reward was the spin.
    std::optional<int64_t> pay(const std::function<int64_t()>& draw);
};
