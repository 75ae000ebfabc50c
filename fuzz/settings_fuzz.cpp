// Feeds arbitrary text to the settings reader, as the player's settings file. Whatever it makes of
// the text, it must not crash, and a file it accepts must give keys that read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::logger()->set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto named = engine::Settings::parse(text, "fuzz.json", engine::Settings::FileRole::Named, {"x=1"}, error);
    auto fallback = engine::Settings::parse(text, "fuzz.json", engine::Settings::FileRole::Default, {"x=1"}, error);
    if (!fallback) std::abort();  // a default file never stops the game
    if (named) {
        if (named->all() != fallback->all()) std::abort();
        if (named->get("x") != "1") std::abort();  // options win over the file
        for (const auto& [k, v] : named->all()) {
            if (named->get(k) != v || !named->has(k)) std::abort();
            named->getBool(k);
        }
        named->describe();
    } else {
        if (error.find("fuzz.json") == std::string::npos) std::abort();  // the message names the file
        if (fallback->all().size() != 1) std::abort();
    }
    return 0;
}
