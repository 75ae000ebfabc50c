#include "bonus/CalendarShift.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace calendar_shift {
namespace {

// Civil date of a day number counted from 1970-01-01 (proleptic Gregorian).
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

LocalDateTime localFromEpoch(int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return LocalDateTime{1970, 1, 1, 0, 0, 0};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime addCalendarDays(const LocalDateTime& t, int64_t days) {
    if (days == 0) return t;
    LocalDateTime out = t;
    civilFromDays(LocalClock::dayNumber(t) + days, out.year, out.month, out.day);
    if (out.year < 1) return LocalDateTime{1, 1, 1, t.hour, t.minute, t.second};
    return out;
}

std::optional<int64_t> parseOffsetDays(const std::string& text) {
    size_t i = 0;
    auto blank = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    blank();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digitsFrom = i;
    int64_t v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        v = std::min<int64_t>(v * 10 + (text[i] - '0'), kMaxOffsetDays + 1);
        ++i;
    }
    const bool digits = i > digitsFrom;
    blank();
    if (!digits || i != text.size()) return std::nullopt;
    v = std::min(v, kMaxOffsetDays);
    return negative ? -v : v;
}

int64_t offsetDays(const engine::Settings& settings) {
    if (!settings.has(kOffsetDaysKey)) return 0;
    const std::string text = settings.get(kOffsetDaysKey);
    const std::optional<int64_t> days = parseOffsetDays(text);
    if (!days) {
        engine::log::warn("setting {}: \"{}\" is not a whole number of days; the clock is not moved", kOffsetDaysKey, text);
        return 0;
    }
    if (*days != 0) engine::log::info("the local clock is moved by {} day(s)", *days);
    return *days;
}

}  // namespace calendar_shift
