#pragma once
// The profile screen's rules: what a name may hold and how long it may be, and where the avatar
// choice stops.
#include <cstddef>
#include <cstdint>
#include <string>

namespace profile_rules {

// The longest name: 14 characters of the widest letters still fit the name panel at its font size.
inline constexpr size_t kMaxNameLength = 14;

// Whether a typed character may stay in a name: ASCII letters, digits, the space and the hyphen.
bool isNameCharacter(char c);
// The name with every other character removed and cut to the longest name.
std::string filterName(const std::string& text);

// Whether the previous-avatar button is usable at `index`.
bool canChoosePrevious(int32_t index);
// Whether the next-avatar button is usable at `index` with `count` avatars.
bool canChooseNext(int32_t index, size_t count);
// The avatar after a step of `delta` (+1 next, -1 previous), held inside 0..count-1.
int32_t stepAvatar(int32_t index, int32_t delta, size_t count);

}  // namespace profile_rules
