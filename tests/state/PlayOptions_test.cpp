// The play options as stored: defaults, the round trip, and the speeds on offer.
#include <gtest/gtest.h>

#include "engine/fakes/MemoryPrefs.h"
#include "state/PlayOptions.h"

namespace {

TEST(PlayOptions, DefaultsAreTheGamesOwnLookAndTimings) {
    engine::MemoryPrefs prefs;
    const PlayOptions o = PlayOptions::load(prefs);
    EXPECT_EQ(o, PlayOptions{});
    EXPECT_FALSE(o.fourColourDeck || o.largeCards || o.reducedMotion);
    EXPECT_EQ(o.speedPercent, 100);
}

TEST(PlayOptions, StoredOptionsReadBack) {
    engine::MemoryPrefs prefs;
    PlayOptions o;
    o.fourColourDeck = true;
    o.reducedMotion = true;
    o.speedPercent = 150;
    o.store(prefs);
    EXPECT_EQ(PlayOptions::load(prefs), o);
}

TEST(PlayOptions, SpeedsStepWithinTheOfferAndOddStoredValuesReadAsTheNearest) {
    struct Case { int from, step, to; };
    const Case steps[] = {{100, 1, 150}, {100, -1, 75}, {300, 1, 300}, {50, -1, 50}, {75, 1, 100}, {120, 1, 150}};
    for (const Case& c : steps) EXPECT_EQ(PlayOptions::stepSpeed(c.from, c.step), c.to) << c.from << " " << c.step;
    struct Stored { int value, reads; };
    const Stored stored[] = {{0, 50}, {-40, 50}, {90, 100}, {1000, 300}, {170, 150}, {180, 200}};
    for (const Stored& s : stored) {
        engine::MemoryPrefs prefs;
        prefs.setInt("animationSpeed", s.value);
        EXPECT_EQ(PlayOptions::load(prefs).speedPercent, s.reads) << s.value;
    }
    EXPECT_STREQ(PlayOptions::speedLabel(100), "1x");
    EXPECT_STREQ(PlayOptions::speedLabel(75), "0.75x");
    EXPECT_STREQ(PlayOptions::speedLabel(300), "3x");
}

}  // namespace
