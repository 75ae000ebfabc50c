#include "bonus/LocalClock.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <fmt/format.h>

#include "bonus/CalendarShift.h"

namespace {
std::function<LocalDateTime()>& overrideFn() {
    static std::function<LocalDateTime()> fn;
    return fn;
}

int64_t& offsetDaysSlot() {
    static int64_t days = 0;
    return days;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : d[m - 1];
}
}  // namespace

LocalDateTime LocalClock::now() {
    LocalDateTime t;
    if (auto& fn = overrideFn()) {
        t = fn();
    } else {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        t = calendar_shift::localFromEpoch(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    }
    return calendar_shift::addCalendarDays(t, offsetDaysSlot());
}

void LocalClock::setOverride(std::function<LocalDateTime()> fn) { overrideFn() = std::move(fn); }

void LocalClock::setOffsetDays(int64_t days) {
    offsetDaysSlot() = std::clamp(days, -calendar_shift::kMaxOffsetDays, calendar_shift::kMaxOffsetDays);
}

int64_t LocalClock::offsetDays() { return offsetDaysSlot(); }

std::string LocalClock::format(const LocalDateTime& t) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

std::optional<LocalDateTime> LocalClock::parse(const std::string& text) {
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto number = [&](int maxDigits, int& out) {
        size_t start = i;
        long v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < size_t(maxDigits))
            v = v * 10 + (text[i++] - '0');
        out = static_cast<int>(v);
        return i > start;
    };
    auto expect = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    LocalDateTime t;
    skipBlanks();
    if (!number(2, t.month) || !expect('/') || !number(2, t.day) || !expect('/') || !number(4, t.year)) return {};
    skipBlanks();
    if (i < text.size()) {
        if (!number(2, t.hour) || !expect(':') || !number(2, t.minute)) return {};
        if (expect(':') && !number(2, t.second)) return {};
        skipBlanks();
        if (i < text.size()) return {};
    }
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month)) return {};
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return {};
    return t;
}

int64_t LocalClock::dayNumber(const LocalDateTime& t) {
    // Days from civil (proleptic Gregorian), relative to 1970-01-01.
    int64_t y = t.year - (t.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (t.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + t.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t LocalClock::daysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return dayNumber(to) - dayNumber(from);
}
