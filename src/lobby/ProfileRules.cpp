#include "lobby/ProfileRules.h"

#include <algorithm>

namespace profile_rules {

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
}

std::string filterName(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (out.size() >= kMaxNameLength) break;
        if (isNameCharacter(c)) out.push_back(c);
    }
    return out;
}

bool canChoosePrevious(int32_t index) { return index > 0; }

bool canChooseNext(int32_t index, size_t count) { return count > 0 && index < static_cast<int64_t>(count) - 1; }

int32_t stepAvatar(int32_t index, int32_t delta, size_t count) {
    if (count == 0) return 0;
    const int64_t last = static_cast<int64_t>(count) - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(index) + delta, 0, last));
}

}  // namespace profile_rules
