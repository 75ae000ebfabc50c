#pragma once
// Deployment settings for the length of one scope (a test, a case); none once it ends.
#include <map>
#include <string>

#include "engine/Settings.h"

class ScopedSettings {
public:
    explicit ScopedSettings(std::map<std::string, std::string> values) {
        engine::Settings::install(engine::Settings(std::move(values)));
    }
    ~ScopedSettings() { engine::Settings::install(engine::Settings{}); }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;
};

// Settings under which neither rewarded-video service ever finds a video.
inline std::map<std::string, std::string> noRewardedVideos() { return {{"ads.a.fill", "0"}, {"ads.b.fill", "0"}}; }
