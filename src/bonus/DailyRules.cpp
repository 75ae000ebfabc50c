#include "bonus/DailyRules.h"

#include <algorithm>

#include <fmt/format.h>

namespace daily_rules {

bool spinDue(int64_t daysSinceCollect) { return daysSinceCollect > 0; }

int32_t streakDay(int64_t daysSinceCollect, int32_t storedDay) {
    // A stored day below 1 would pay nothing: it restarts the streak like a broken one.
    if (daysSinceCollect <= 1 && storedDay >= 1 && storedDay <= kLongestStreak) return storedDay;
    return 1;
}

int32_t nextStoredDay(int32_t multiplier) { return std::clamp(multiplier, 1, kLongestStreak) + 1; }

bool rateRearmDue(int64_t daysSinceRating) { return daysSinceRating >= kRateRearmDays; }

int32_t nextCollectStep(int32_t index) { return index >= 0 && index < kCollectSteps - 1 ? index + 1 : 0; }

std::string countdownText(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

}  // namespace daily_rules
