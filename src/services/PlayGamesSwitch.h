#pragma once
// The player's play-games switch: "playgames" 0 means they switched sign-in off (in the settings or
// by declining the prompt). While it is off nothing signs in, posts a score or syncs on its own.
#include "engine/Engine.h"

namespace playgames {

inline bool switchedOff() {
    auto* e = engine::Engine::tryGet();
    return e && e->prefs().hasKey("playgames") && e->prefs().getInt("playgames", 0) == 0;
}

}  // namespace playgames
