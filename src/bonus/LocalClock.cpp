#include "bonus/LocalClock.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace {
std::function<LocalDateTime()>& overrideFn() {
    static std::function<LocalDateTime()> fn;
    return fn;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : d[m - 1];
}
}  // namespace

LocalDateTime LocalClock::now() {
    if (auto& fn = overrideFn()) return fn();
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::setOverride(std::function<LocalDateTime()> fn) { overrideFn() = std::move(fn); }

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
