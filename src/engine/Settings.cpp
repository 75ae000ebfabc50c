#include "engine/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const auto& v = it.value();
        if (v.is_object()) flatten(v, key, out);
        else if (v.is_string()) out[key] = v.get<std::string>();
        else if (v.is_null()) out.erase(key);
        else if (v.is_array()) log::warn("settings: ignoring list value of {}", key);
        else out[key] = v.dump();
    }
}

Settings& currentSlot() {
    static Settings s;
    return s;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file, const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    if (in) {
        auto j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        if (j.is_object()) flatten(j, "", values);
        else log::warn("settings: {} is not a JSON object; ignored", file.string());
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

std::filesystem::path Settings::defaultFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg && *xdg == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".config";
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
    return def;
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
