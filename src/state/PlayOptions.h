#pragma once
// The player's options for seeing and playing: four-colour deck, large cards, reduced motion and
// the animation speed. Stored with the other switches; the defaults are the game's own look and
// timings.
#include <array>

namespace engine {
class Prefs;
}

struct PlayOptions {
    bool fourColourDeck = false;  // each suit its own colour
    bool largeCards = false;      // the player's hand drawn larger
    bool reducedMotion = false;   // flights, the hammer, shaking and spinning become short
    int speedPercent = 100;       // every timed wait and tween of the game, 50 to 300

    // The speeds offered, slowest first.
    static constexpr std::array<int, 6> kSpeeds{50, 75, 100, 150, 200, 300};
    // The offered speed after (step +1) or before (step -1) `percent`, staying at the ends.
    static int stepSpeed(int percent, int step);
    // "1x", "0.75x", "1.5x"...
    static const char* speedLabel(int percent);

    bool operator==(const PlayOptions&) const = default;

    // The stored options (an unknown speed reads as the nearest offered one).
    static PlayOptions load(const engine::Prefs& prefs);
    void store(engine::Prefs& prefs) const;
};
