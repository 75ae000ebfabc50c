#pragma once
// One stored preference value and how it reads as either type. A number may have been stored as
// an integer or as decimal text (older builds and other tools wrote both), so an integer read
// accepts decimal text and a text read of an integer gives its decimal form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<int64_t, std::string>;

// Plain decimal text: optional surrounding blanks, an optional sign and digits, nothing else;
// nullopt when it is not that or does not fit in 64 bits.
std::optional<int64_t> parseDecimalInt64(std::string_view text);
// The value as a 32-bit integer; nullopt when it is text that is not a decimal number or does not fit.
std::optional<int> prefAsInt(const PrefValue& v);
// The value as text: text as it is, an integer in decimal.
std::string prefAsText(const PrefValue& v);

}  // namespace engine
