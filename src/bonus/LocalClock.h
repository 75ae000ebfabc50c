#pragma once
// Local calendar date and time: the one wall clock every date rule reads (the daily spin, the streak,
// the rate prompt's re-arm), its text form and day numbers. Tests set it; a development setting
// moves it by whole calendar days.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    // The current local date and time (the override when one is set), moved by the day offset.
    static LocalDateTime now();
    // Replaces the wall clock (tests); an empty function restores it.
    static void setOverride(std::function<LocalDateTime()> fn);
    // Moves now() by whole calendar days (the clock.offsetDays setting; 0 = the real date).
    static void setOffsetDays(int64_t days);
    static int64_t offsetDays();
    // Text form "MM/dd/yyyy HH:mm:ss".
    static std::string format(const LocalDateTime& t);
    // Lenient reading of the text form (also "M/d/yyyy", an optional time, surrounding blanks);
    // nothing when the text is not a real date.
    static std::optional<LocalDateTime> parse(const std::string& text);
    // Days since a fixed epoch of the date's own midnight (civil calendar).
    static int64_t dayNumber(const LocalDateTime& t);
    // Whole days between the midnights of two moments (positive when `to` is later).
    static int64_t daysBetween(const LocalDateTime& from, const LocalDateTime& to);
};
