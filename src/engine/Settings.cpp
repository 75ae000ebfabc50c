#include "engine/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/HomeDir.h"

namespace engine {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Settings are a few levels deep; anything below this is dropped with a warning (dotted keys of
// deeper levels would only grow without bound).
constexpr size_t kMaxDepth = 32;

// Nested objects to dotted keys, walked with an explicit stack so that deep nesting cannot
// exhaust the call stack. Members are visited in the same order a recursive walk would take, so
// a later null still removes an earlier value of the same dotted key.
void flatten(const nlohmann::json& root, const std::filesystem::path& file, std::map<std::string, std::string>& out) {
    bool warnedDepth = false;
    struct Frame {
        const nlohmann::json* object;
        nlohmann::json::const_iterator next;
        std::string prefix;
    };
    std::vector<Frame> stack;
    stack.push_back({&root, root.begin(), ""});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.object->end()) {
            stack.pop_back();
            continue;
        }
        auto it = top.next++;
        const std::string key = top.prefix.empty() ? it.key() : top.prefix + "." + it.key();
        const auto& v = it.value();
        if (v.is_object() && stack.size() >= kMaxDepth) {
            if (!warnedDepth)
                log::warn("settings file {}: ignoring values nested more than {} levels deep", file.string(), kMaxDepth);
            warnedDepth = true;
        } else if (v.is_object()) {
            stack.push_back({&v, v.begin(), key});  // `top` is not used after this
        } else if (v.is_string()) {
            out[key] = v.get<std::string>();
        } else if (v.is_null()) {
            out.erase(key);
        } else if (v.is_array()) {
            log::warn("settings: ignoring list value of {}", key);
        } else {
            out[key] = v.dump();
        }
    }
}

// The whole file as text; nullopt with `why` when it is missing, a folder or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file, bool& missing, std::string& why) {
    std::error_code ec;
    missing = false;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        missing = true;
        why = "does not exist";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    // A settings file is a few lines; the limit keeps a device such as /dev/zero from filling memory.
    constexpr size_t kMostBytes = size_t{1} << 20;
    std::string text;
    char buf[65536];
    size_t n;
    while (text.size() <= kMostBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    if (text.size() > kMostBytes) {
        std::fclose(f);
        why = "is larger than 1 MiB";
        return std::nullopt;
    }
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        why = std::string("cannot be read: ") + std::strerror(err);
        return std::nullopt;
    }
    return text;
}

// The parser's own message without its exception id ("[json.exception.parse_error.101] ").
std::string parseMessage(const nlohmann::json::exception& e) {
    std::string m = e.what();
    if (!m.empty() && m.front() == '[') {
        if (auto close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
    }
    return m;
}

Settings& currentSlot() {
    static Settings s;
    return s;
}

}  // namespace

namespace {

// Overrides on top of the file's values, and the message for a file that could not be used.
std::optional<Settings> finish(std::map<std::string, std::string> values, const std::string& problem, bool missing,
                               const std::filesystem::path& file, Settings::FileRole role,
                               const std::vector<std::string>& overrides, std::string& error) {
    if (!problem.empty()) {
        const std::string message = fmt::format("settings file {} {}", file.string(), problem);
        if (role == Settings::FileRole::Named) {
            error = message;
            return std::nullopt;
        }
        if (!missing) log::warn("{}; using no settings from it", message);
        values.clear();
    }
    for (const auto& o : overrides) {
        auto eq = o.find('=');
        if (eq == std::string::npos || eq == 0) {
            log::warn("settings: ignoring option without key=value form");
            continue;
        }
        values[o.substr(0, eq)] = o.substr(eq + 1);
    }
    return Settings(std::move(values));
}

// The file's values; `problem` says why there are none when the text is not a JSON object.
std::map<std::string, std::string> valuesOf(const std::string& text, const std::filesystem::path& file,
                                            std::string& problem) {
    std::map<std::string, std::string> values;
    // An empty file (or /dev/null) holds no settings rather than bad JSON.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return values;
    try {
        auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
        if (j.is_object()) flatten(j, file, values);
        else problem = fmt::format("holds a JSON {}, not an object", j.type_name());
    } catch (const nlohmann::json::exception& e) {
        problem = "is not valid JSON: " + parseMessage(e);
    }
    return values;
}

}  // namespace

std::optional<Settings> Settings::read(const std::filesystem::path& file, FileRole role,
                                       const std::vector<std::string>& overrides, std::string& error) {
    std::string problem;
    bool missing = false;
    std::map<std::string, std::string> values;
    if (auto text = readFile(file, missing, problem)) values = valuesOf(*text, file, problem);
    return finish(std::move(values), problem, missing, file, role, overrides, error);
}

std::optional<Settings> Settings::parse(const std::string& text, const std::filesystem::path& file, FileRole role,
                                        const std::vector<std::string>& overrides, std::string& error) {
    std::string problem;
    auto values = valuesOf(text, file, problem);
    return finish(std::move(values), problem, false, file, role, overrides, error);
}

Settings Settings::load(const std::filesystem::path& file, const std::vector<std::string>& overrides) {
    std::string unused;
    return *read(file, FileRole::Default, overrides, unused);
}

std::filesystem::path Settings::defaultFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg && *xdg == '/') base = xdg;
    else if (const std::filesystem::path home = homeDir(); !home.empty()) base = home / ".config";
    else base = ".config";
    return base / "tonk" / "settings.json";
}

std::string Settings::get(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool Settings::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string v = lower(it->second);
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    // Named: "cloud.enabled=flase" must not quietly leave the service on.
    warnUnusable(key, it->second, "true or false", def ? "true" : "false");
    return def;
}

void Settings::warnUnusable(const std::string& key, const std::string& text, std::string_view expected,
                            std::string_view fallback) {
    static std::mutex mutex;
    static std::set<std::string> named;
    std::lock_guard lock(mutex);
    if (named.insert(key + '=' + text).second)
        log::warn("setting {}: '{}' is not {}; using {}", key, text, expected, fallback);
}

bool Settings::isSecret(const std::string& key) {
    const std::string k = lower(key);
    for (const char* word : {"token", "secret", "password"})
        if (k.find(word) != std::string::npos) return true;
    return false;
}

std::string Settings::describe() const {
    std::string out;
    for (const auto& [k, v] : values_) {
        if (!out.empty()) out += '\n';
        out += k + "=" + (isSecret(k) ? std::string(v.empty() ? "" : "(set)") : v);
    }
    return out;
}

const Settings& Settings::current() { return currentSlot(); }

void Settings::install(Settings s) { currentSlot() = std::move(s); }

}  // namespace engine
