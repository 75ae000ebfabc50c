#pragma once
// Calendar arithmetic for the local clock: a moment read in the local time zone, a moment moved by
// whole calendar days (the clock of the day, not 24-hour steps, so a daylight-saving change never
// skips or repeats a date), and the development setting that moves the clock by days.
#include <cstdint>
#include <optional>
#include <string>

#include "bonus/LocalClock.h"

namespace engine {
class Settings;
}

namespace calendar_shift {

// Setting: whole days added to the local date every date rule reads (0 when unset).
inline constexpr const char* kOffsetDaysKey = "clock.offsetDays";
// The largest shift the setting accepts either way (about a hundred years).
inline constexpr int64_t kMaxOffsetDays = 36500;

// The local date and time of a moment given in seconds since 1970-01-01 UTC, in the process's
// time zone.
LocalDateTime localFromEpoch(int64_t secondsSinceEpoch);
// The same time of day `days` calendar days later (earlier when negative). A day that does not
// exist in the target month cannot occur: days are counted, not months.
LocalDateTime addCalendarDays(const LocalDateTime& t, int64_t days);
// The day shift the settings ask for: a whole number, held inside the limits; anything else is 0.
int64_t offsetDays(const engine::Settings& settings);
// Reads a day shift from text: an optional sign and digits, surrounding blanks allowed, held inside
// the limits; nothing when the text is not a whole number.
std::optional<int64_t> parseOffsetDays(const std::string& text);

}  // namespace calendar_shift
