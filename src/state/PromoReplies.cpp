#include "state/PromoReplies.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace promo {
namespace {

using nlohmann::json;

// Longest text taken from one member; longer values refuse the reply.
constexpr size_t kMaxValue = 4096;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string withoutBackslashes(std::string s) {
    std::erase(s, '\\');
    return s;
}

// The text of a scalar member: a string as decoded JSON, a number or boolean as printed.
std::optional<std::string> text(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    std::string s;
    if (it->is_string()) s = it->get<std::string>();
    else if (it->is_number() || it->is_boolean()) s = it->dump();
    else return std::nullopt;
    if (s.size() > kMaxValue) return std::nullopt;
    return s;
}

std::optional<std::string> address(const json& obj, const char* key) {
    auto s = text(obj, key);
    if (s) *s = withoutBackslashes(std::move(*s));
    return s;
}

std::optional<int32_t> percent(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    double v = 0;
    if (it->is_number()) {
        v = it->get<double>();
        if (std::isnan(v)) return std::nullopt;
    } else if (it->is_string()) {
        std::string s = it->get<std::string>();
        auto first = s.find_first_not_of(" \t");
        auto last = s.find_last_not_of(" \t");
        if (first == std::string::npos) return std::nullopt;
        std::string_view digits(s.data() + first, last - first + 1);
        bool negative = false;
        if (digits.front() == '-' || digits.front() == '+') {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        // Only whether it passes 100 matters: long runs of digits are simply large.
        long long n = 0;
        for (char c : digits) n = std::min<long long>(n * 10 + (c - '0'), 1000);
        v = negative ? -double(n) : double(n);
    } else {
        return std::nullopt;
    }
    return static_cast<int32_t>(std::clamp(std::trunc(v), 0.0, 100.0));
}

// The parsed reply when it carries data ("error" false), else the reason it does not.
std::optional<json> dataOf(std::string_view raw, std::string& why) {
    const std::string text = stripPre(raw);
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        why = "reply is not JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        why = "reply is not an object";
        return std::nullopt;
    }
    auto err = root.find("error");
    if (err == root.end() || !err->is_boolean()) {
        why = "reply has no \"error\" flag";
        return std::nullopt;
    }
    if (err->get<bool>()) {
        why = "service reports an error";
        return std::nullopt;
    }
    auto data = root.find("data");
    if (data == root.end()) {
        why = "reply has no \"data\"";
        return std::nullopt;
    }
    return std::move(*data);
}

}  // namespace

std::string stripPre(std::string_view text) {
    std::string out(text);
    for (std::string_view tag : {std::string_view("<pre>"), std::string_view("</pre>")}) {
        std::string next;
        next.reserve(out.size());
        size_t from = 0;
        for (size_t at; (at = out.find(tag, from)) != std::string::npos; from = at + tag.size())
            next.append(out, from, at - from);
        next.append(out, from, std::string::npos);
        out = std::move(next);
    }
    return out;
}

MoreGamesReply parseMoreGamesReply(std::string_view raw) {
    MoreGamesReply out;
    auto data = dataOf(raw, out.why);
    if (!data) return out;
    if (!data->is_array()) {
        out.why = "\"data\" is not a list";
        return out;
    }
    std::vector<MoreGames> games;
    for (const json& item : *data) {
        if (games.size() == kMaxMoreGames) break;
        if (!item.is_object()) {
            out.why = "a game is not an object";
            return out;
        }
        auto name = text(item, "name");
        auto icon = address(item, "icon");
        auto link = address(item, "link");
        if (!name || !icon || !link) {
            out.why = "a game lacks \"name\", \"icon\" or \"link\"";
            return out;
        }
        games.push_back({std::move(*name), std::move(*icon), std::move(*link)});
    }
    out.games = std::move(games);
    return out;
}

PromotionalReply parsePromotionalReply(std::string_view raw) {
    PromotionalReply out;
    auto data = dataOf(raw, out.why);
    if (!data) return out;
    if (!data->is_object()) {
        out.why = "\"data\" is not an object";
        return out;
    }
    auto background = address(*data, "background_image");
    auto close = address(*data, "close_image");
    auto id = text(*data, "promotional_id");
    auto link = address(*data, "link");
    auto prob = percent(*data, "probabilities");
    if (!background || !close || !id || !link || !prob) {
        out.why = "the banner lacks a member or its \"probabilities\" is not a number";
        return out;
    }
    PromotionalDetail d;
    d.background_image = std::move(*background);
    d.close_button = std::move(*close);
    d.prom_id = std::move(*id);
    d.redirectUrl = std::move(*link);
    d.prob = *prob;
    d.displayCount = 0;
    out.detail = std::move(d);
    return out;
}

std::string stringifyUrl(std::string_view url) {
    std::string s;
    s.reserve(url.size());
    for (char c : url) {
        if (c == '\\') continue;
        if (c == ' ') s += "%20";
        else s += c;
    }
    if (s.empty()) return s;
    if (startsWithNoCase(s, "https://") || startsWithNoCase(s, "http://")) return s;
    if (s.find("://") != std::string::npos) return {};
    return "https://" + s;
}

bool isWebLink(std::string_view url) {
    if (url.size() > kMaxValue) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (url.size() > scheme.size() && startsWithNoCase(url, scheme)) return true;
    return false;
}

}  // namespace promo
