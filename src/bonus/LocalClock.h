#pragma once
// Local calendar date and time: the wall clock the daily bookkeeping reads, its text form and day numbers.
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
    // The current local date and time (the override when one is set).
    static LocalDateTime now();
    // Replaces the wall clock (tests); an empty function restores it.
    static void setOverride(std::function<LocalDateTime()> fn);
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
