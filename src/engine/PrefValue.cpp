#include "engine/PrefValue.h"

#include <charconv>
#include <climits>

namespace engine {

std::optional<int64_t> parseDecimalInt64(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    const bool plus = !t.empty() && t.front() == '+';
    if (plus) t.remove_prefix(1);
    if (t.empty() || (plus && t.front() == '-')) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<int> prefAsInt(const PrefValue& v) {
    std::optional<int64_t> n;
    if (const int64_t* i = std::get_if<int64_t>(&v)) n = *i;
    else n = parseDecimalInt64(std::get<std::string>(v));
    if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
    return static_cast<int>(*n);
}

std::string prefAsText(const PrefValue& v) {
    if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}

}  // namespace engine
