#include "bonus/HiLoRules.h"

#include <algorithm>
#include <limits>

namespace hilo_rules {

int32_t shownValue(int32_t cardValue) { return cardValue == 1 ? 14 : cardValue; }

bool guessIsRight(bool guessedLow, int32_t beatShown, int32_t newShown) {
    return guessedLow ? newShown < beatShown : newShown > beatShown;
}

int64_t winAmount(int64_t stake, int32_t multiplier) {
    if (stake <= 0 || multiplier <= 0) return 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    if (stake > kMax / multiplier) return kMax;
    return stake * multiplier;
}

std::string multiplierHeading(int32_t multiplier) {
    return multiplier >= 1 ? std::to_string(multiplier) + "X Chips" : std::string(kStakePrompt);
}

int32_t guessesLeft(int32_t multiplier, int32_t guessesMade) { return std::max(0, multiplier - guessesMade); }

int32_t lastDrawIndex(size_t pictures) {
    return pictures == 0 ? 0 : static_cast<int32_t>(std::min<size_t>(pictures, std::numeric_limits<int32_t>::max()) - 1);
}

CleanStake cleanStakeText(const std::string& typed) {
    CleanStake out;
    bool dropped = false;
    for (char c : typed) {
        if (c >= '0' && c <= '9') {
            if (c == '0' && out.text.empty()) continue;  // leading zeros say nothing
            out.text.push_back(c);
        } else {
            dropped = true;
        }
    }
    if (out.text.size() > kMaxStakeDigits) {
        out.text.resize(kMaxStakeDigits);
        out.message = kTooLong;
    } else if (dropped) {
        out.message = kDigitsOnly;
    }
    return out;
}

int64_t stakeValue(const std::string& cleaned) {
    int64_t v = 0;
    for (char c : cleaned) {
        if (c < '0' || c > '9') return 0;
        if (v > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) return std::numeric_limits<int64_t>::max();
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace hilo_rules
