#pragma once
// The daily bookkeeping as plain arithmetic on calendar-day differences: when the daily spin is due,
// which streak day it pays, when the rate prompt may be offered again, and the collect countdown's
// four-step cycle and text.
#include <array>
#include <cstdint>
#include <string>

namespace daily_rules {

// Steps of the collect cycle; after the last the cycle starts over.
inline constexpr int32_t kCollectSteps = 4;
// The longest streak; the day after it pays as day 1 again.
inline constexpr int32_t kLongestStreak = 5;
// Calendar days after a rating before the prompt may be offered again.
inline constexpr int64_t kRateRearmDays = 8;

// A daily spin is due on any calendar day after the last collect (never on the same day, nor when
// the clock was set back before it).
bool spinDue(int64_t daysSinceCollect);
// The multiplier of a spin: the stored streak day when the last collect was at most one calendar
// day ago (or the clock went back) and the stored day is 1..5; otherwise 1.
int32_t streakDay(int64_t daysSinceCollect, int32_t storedDay);
// The streak day stored after collecting with `multiplier` (the day after day 5 reads back as 1).
int32_t nextStoredDay(int32_t multiplier);
// Whether a rating given `daysSinceRating` calendar days ago has expired.
bool rateRearmDue(int64_t daysSinceRating);
// The collect step after `index` (any stored or broken index leads back into 0..3).
int32_t nextCollectStep(int32_t index);
// The countdown as whole minutes and seconds, each at least two digits ("02:00" for 120 s).
std::string countdownText(int32_t seconds);

}  // namespace daily_rules
