#pragma once
// Lenient reading and compact writing of stored records and stored number texts.
//
// Stored data may hold anything: readers take a member only when it exists with the right
// JSON type and fits the field, and otherwise leave the field at its new-record default.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace stored {

// Parses text as JSON without throwing; nullopt for anything that is not JSON.
std::optional<nlohmann::json> parse(std::string_view text);
// Parses text that must hold a JSON object.
std::optional<nlohmann::json> parseObject(std::string_view text);
// Compact JSON text; invalid UTF-8 in strings is written as U+FFFD instead of failing.
std::string dump(const nlohmann::ordered_json& j);

// A whole decimal integer, optionally signed and surrounded by blanks; nullopt otherwise.
std::optional<int64_t> parseInt64(std::string_view text);
std::optional<int32_t> parseInt32(std::string_view text);
// Orders two version texts part by part ("0.1.0" < "0.1.1", "0.9" < "0.10"; missing parts are 0,
// anything after the numeric parts is ignored): -1, 0 or 1.
int compareVersions(std::string_view a, std::string_view b);
// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// --- members of a parsed object -----------------------------------------------------

template <class J>
const J* member(const J& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Integer member that fits T (no floats, no booleans).
template <class T, class J>
void readInt(const J& obj, const char* key, T& out) {
    const J* v = member(obj, key);
    if (!v) return;
    if (v->is_number_unsigned()) {
        auto u = v->template get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(u);
    } else if (v->is_number_integer()) {
        auto s = v->template get<int64_t>();
        if (s >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
            s <= static_cast<int64_t>(std::numeric_limits<T>::max()))
            out = static_cast<T>(s);
    }
}

template <class J>
void readBool(const J& obj, const char* key, bool& out) {
    if (const J* v = member(obj, key); v && v->is_boolean()) out = v->template get<bool>();
}

template <class J>
void readString(const J& obj, const char* key, std::string& out) {
    if (const J* v = member(obj, key); v && v->is_string()) out = v->template get<std::string>();
}

// Enumeration stored as its integer value; values outside [lo, hi] keep the default.
template <class E, class J>
void readEnum(const J& obj, const char* key, E& out, int32_t lo, int32_t hi) {
    int32_t raw = static_cast<int32_t>(out);
    int32_t probe = lo - 1;
    readInt(obj, key, probe);
    if (probe >= lo && probe <= hi) raw = probe;
    out = static_cast<E>(raw);
}

}  // namespace stored
