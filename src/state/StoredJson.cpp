#include "state/StoredJson.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace stored {

std::optional<nlohmann::json> parse(std::string_view text) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<nlohmann::json> parseObject(std::string_view text) {
    auto j = parse(text);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<int64_t> parseInt64(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<int32_t> parseInt32(std::string_view text) {
    auto v = parseInt64(text);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

namespace {
// The numeric parts of a version text ("0.1.10" → 0, 1, 10) as digit runs without leading zeros,
// up to the first text that is not a part.
std::vector<std::string_view> versionParts(std::string_view text) {
    text = trim(text);
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        std::string_view part = text.substr(start, i - start);
        while (!part.empty() && part.front() == '0') part.remove_prefix(1);
        parts.push_back(part);
        if (i + 1 < text.size() && text[i] == '.') ++i;
        else break;
    }
    return parts;
}
}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
    const auto pa = versionParts(a), pb = versionParts(b);
    for (size_t k = 0; k < std::max(pa.size(), pb.size()); ++k) {
        const std::string_view x = k < pa.size() ? pa[k] : std::string_view{};
        const std::string_view y = k < pb.size() ? pb[k] : std::string_view{};
        // Digit runs without leading zeros: the longer is the larger, else the first differing digit.
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        size_t len = 0;
        uint32_t cp = 0, min = 0;
        if (c < 0x80) { out.push_back(static_cast<char>(c)); ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

}  // namespace stored
