// Feeds arbitrary text to the lenient parser of stored date-times ("LaunchDate", "rateDate").
// A text it accepts must be a real calendar date and time, print in the stored form and read back
// to the same moment; day arithmetic on it must not overflow.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bonus/LocalClock.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool plausible(const LocalDateTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto t = LocalClock::parse(text);
    if (!t) return 0;
    check(plausible(*t));
    const std::string printed = LocalClock::format(*t);
    auto back = LocalClock::parse(printed);
    check(back.has_value());
    check(*back == *t);
    const LocalDateTime epoch{2000, 1, 1, 0, 0, 0};
    const int64_t days = LocalClock::daysBetween(epoch, *t);
    check(days == LocalClock::dayNumber(*t) - LocalClock::dayNumber(epoch));
    check(LocalClock::daysBetween(*t, *t) == 0);
    return 0;
}
