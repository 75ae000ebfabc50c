#pragma once
// Deployment settings: read-only text values by key (the game's keys are in state/SettingKeys.h), from the settings file and `--set key=value` options. Nothing here has a
// built-in outside address: an unset key means "not configured".
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
public:
    Settings() = default;
    explicit Settings(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    // Where the settings file came from: named by the player, or the usual place.
    enum class FileRole { Named, Default };

    // Reads a JSON object; nested objects become dotted keys ("promo": {"host": …} → promo.host),
    // numbers and booleans become their text. `key=value` overrides are applied on top; malformed
    // ones are logged. A file that is missing, a folder, unreadable or not a JSON object (the
    // message names the file and, for bad JSON, the line and column) is an error for a Named
    // file: nothing is returned and `error` says why. For the Default file it is a warning in the
    // log (a missing default file is normal and says nothing) and only the overrides apply.
    static std::optional<Settings> read(const std::filesystem::path& file, FileRole role,
                                        const std::vector<std::string>& overrides, std::string& error);
    // read() of text already in memory; `file` only names it in messages.
    static std::optional<Settings> parse(const std::string& text, const std::filesystem::path& file, FileRole role,
                                         const std::vector<std::string>& overrides, std::string& error);
    // read() of a Default file.
    static Settings load(const std::filesystem::path& file, const std::vector<std::string>& overrides = {});
    // The settings file's usual place: $XDG_CONFIG_HOME/tonk/settings.json (~/.config when unset).
    static std::filesystem::path defaultFile();

    // The value of `key`, or `def` when it is not set.
    std::string get(const std::string& key, const std::string& def = "") const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Whether `value` reads as yes (1, true, yes, on; any case).
    bool getBool(const std::string& key, bool def = false) const;
    // Warns that setting `key`'s value `text` is not `expected` and that `fallback` is used in its
    // place, once a run for each key and value: a value read again and again is named once.
    static void warnUnusable(const std::string& key, const std::string& text, std::string_view expected,
                             std::string_view fallback);
    const std::map<std::string, std::string>& all() const { return values_; }

    // Whether a key names a secret (token, secret, password): its value never reaches a log.
    static bool isSecret(const std::string& key);
    // "key=value" lines fit for a log, secrets masked.
    std::string describe() const;

    // The process-wide settings (empty until install()).
    static const Settings& current();
    static void install(Settings s);

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
