// The daily bookkeeping's arithmetic: spin due, streak, rate re-arm, collect cycle and countdown,
// and the local clock's calendar-day shifts.
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "bonus/CalendarShift.h"
#include "bonus/DailyRules.h"
#include "bonus/LocalClock.h"
#include "engine/Settings.h"

TEST(DailyRules, ASpinIsDueOnEveryLaterCalendarDayOnly) {
    struct Case { int64_t days; bool due; };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {400, true}, {-1, false}, {-30000, false}};
    for (const Case& c : cases) EXPECT_EQ(daily_rules::spinDue(c.days), c.due) << c.days;
}

TEST(DailyRules, StreakRunsFiveDaysThenStartsOverAndBreaksOnAMissedDay) {
    // Six collects on consecutive days: the stored day of each feeds the next.
    int32_t stored = 1;
    std::vector<int32_t> paid;
    for (int day = 0; day < 6; ++day) {
        const int32_t multiplier = daily_rules::streakDay(1, stored);
        paid.push_back(multiplier);
        stored = daily_rules::nextStoredDay(multiplier);
    }
    EXPECT_EQ(paid, (std::vector<int32_t>{1, 2, 3, 4, 5, 1}));

    struct Case { int64_t days; int32_t stored; int32_t streak; };
    const Case cases[] = {
        {1, 3, 3},    {2, 3, 1},      // a missed day restarts at 1
        {0, 4, 4},    {-5, 4, 4},     // same day, or the clock set back: as stored
        {1, 6, 1},    {1, 0, 1},      // past the longest streak, or broken
        {1, -7, 1},   {1, 2147483647, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daily_rules::streakDay(c.days, c.stored), c.streak) << c.days << " days, stored " << c.stored;
}

TEST(DailyRules, RatingExpiresAfterEightCalendarDays) {
    struct Case { int64_t days; bool rearm; };
    const Case cases[] = {{0, false}, {7, false}, {8, true}, {9, true}, {-3, false}, {739616, true}};
    for (const Case& c : cases) EXPECT_EQ(daily_rules::rateRearmDue(c.days), c.rearm) << c.days;
}

TEST(DailyRules, CollectCycleHasFourStepsAndBrokenIndicesComeBack) {
    struct Case { int32_t index, next; };
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(daily_rules::nextCollectStep(c.index), c.next) << c.index;
}

TEST(DailyRules, CountdownShowsWholeMinutesAndSeconds) {
    struct Case { int32_t seconds; const char* text; };
    const Case cases[] = {{60, "01:00"}, {59, "00:59"}, {0, "00:00"}, {120, "02:00"},
                          {360, "06:00"}, {61, "01:01"}, {-4, "00:00"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(daily_rules::countdownText(c.seconds), c.text) << c.seconds;
}

TEST(CalendarShift, DaysMoveTheDateAndKeepTheTimeOfDay) {
    struct Case { LocalDateTime from; int64_t days; LocalDateTime to; };
    const Case cases[] = {
        {{2026, 12, 23, 23, 59, 0}, 1, {2026, 12, 24, 23, 59, 0}},
        {{2026, 12, 31, 12, 0, 0}, 1, {2027, 1, 1, 12, 0, 0}},
        {{2028, 2, 28, 8, 0, 0}, 1, {2028, 2, 29, 8, 0, 0}},
        {{2027, 2, 28, 8, 0, 0}, 1, {2027, 3, 1, 8, 0, 0}},
        {{2026, 3, 1, 0, 30, 0}, -1, {2026, 2, 28, 0, 30, 0}},
        {{2026, 12, 23, 9, 0, 0}, 0, {2026, 12, 23, 9, 0, 0}},
        {{2026, 12, 23, 9, 0, 0}, 36500, {2126, 11, 29, 9, 0, 0}},
        {{1, 1, 2, 9, 0, 0}, -5, {1, 1, 1, 9, 0, 0}},  // never before the first day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calendar_shift::addCalendarDays(c.from, c.days), c.to) << LocalClock::format(c.from) << " + " << c.days;
        if (c.from.year > 1 && c.to.year > 1) {
            EXPECT_EQ(LocalClock::daysBetween(c.from, c.to), c.days);
        }
    }
}

namespace {
// Runs the body with the process's time zone set to `zone`, then restores it.
class InTimeZone {
public:
    explicit InTimeZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz, hadZone_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InTimeZone() {
        if (hadZone_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadZone_ = false;
};
}  // namespace

TEST(CalendarShift, CalendarDaysSurviveDaylightSavingChanges) {
    InTimeZone zone("America/New_York");
    // 2026-03-08 02:00 the clocks spring forward; 2026-11-01 02:00 they fall back.
    struct Case { int64_t from, to; int64_t days; };
    const Case cases[] = {
        {1772938800, 1773025200, 1},  // 03-07 22:00 EST → 03-08 23:00 EDT: 24 h later, one day
        {1772949600, 1773028800, 1},  // 03-08 01:00 EST → 03-09 00:00 EDT: 21 h later, still one day
        {1772946000, 1773028740, 0},  // 03-08 00:00 → 03-08 23:59 of the 23-hour day: the same date
        {1793509200, 1793592000, 0},  // 11-01 01:00 EDT → 11-01 23:00 EST of the 25-hour day: the same date
        {1793592000, 1793595600, 1},  // 11-01 23:00 → 11-02 00:00
    };
    const LocalDateTime springStart = calendar_shift::localFromEpoch(1772946000);
    EXPECT_EQ(springStart, (LocalDateTime{2026, 3, 8, 0, 0, 0}));
    EXPECT_EQ(calendar_shift::localFromEpoch(1773028740), (LocalDateTime{2026, 3, 8, 23, 59, 0}));
    EXPECT_EQ(calendar_shift::localFromEpoch(1793592000), (LocalDateTime{2026, 11, 1, 23, 0, 0}));
    for (const Case& c : cases)
        EXPECT_EQ(LocalClock::daysBetween(calendar_shift::localFromEpoch(c.from), calendar_shift::localFromEpoch(c.to)),
                  c.days)
            << c.from << " → " << c.to;
    // A day added at the late evening before the spring change lands on the next date, not two on.
    EXPECT_EQ(calendar_shift::addCalendarDays(calendar_shift::localFromEpoch(1772938800 + 5400), 1),
              (LocalDateTime{2026, 3, 8, 23, 30, 0}));
}

TEST(CalendarShift, TheDevelopmentSettingReadsWholeDaysOnly) {
    struct Case { const char* text; int64_t days; };
    const Case cases[] = {{"1", 1},     {" -3 ", -3},   {"+2", 2},      {"0", 0},     {"", 0},
                          {"tomorrow", 0}, {"1.5", 0}, {"99999999999999999999", 36500}, {"-400000", -36500}};
    for (const Case& c : cases) {
        engine::Settings s(std::map<std::string, std::string>{{calendar_shift::kOffsetDaysKey, c.text}});
        EXPECT_EQ(calendar_shift::offsetDays(s), c.days) << '"' << c.text << '"';
    }
    EXPECT_EQ(calendar_shift::offsetDays(engine::Settings{}), 0);
}
