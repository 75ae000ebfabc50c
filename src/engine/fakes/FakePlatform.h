#pragma once
// Platform stand-in that records what the game asked of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace engine {

class FakePlatform : public Platform {
public:
    struct Toast { std::string text; double duration; };
    struct Share { std::string subject, text, file; };
    struct Picture { std::string path; int width, height; std::vector<uint8_t> rgba; };

    bool networkReachable = true;
    std::string product = "Tonk";
    std::string versionText = "1.0";
    std::string cache = "/tmp/tonk-test-cache";
    std::string data = "/tmp/tonk-test-data";
    std::vector<std::string> installedApps;

    std::vector<Toast> toasts;
    std::vector<std::string> openedUrls;
    std::vector<Share> shares;
    int vibrations = 0;
    // Pictures the game asked to write (kept here, no file is made); false makes every write fail.
    std::vector<Picture> pictures;
    bool picturesWritable = true;

    bool isNetworkReachable() const override { return networkReachable; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void share(const std::string& s, const std::string& t, const std::string& f) override { shares.push_back({s, t, f}); }
    void vibrate() override { ++vibrations; }
    void showToast(const std::string& text, double duration) override { toasts.push_back({text, duration}); }
    std::string productName() const override { return product; }
    std::string version() const override { return versionText; }
    std::string cacheDir() const override { return cache; }
    std::string dataDir() const override { return data; }
    bool isAppInstalled(const std::string& package) const override {
        for (auto& p : installedApps) if (p == package) return true;
        return false;
    }
    bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) override {
        if (!picturesWritable || width <= 0 || height <= 0) return false;
        pictures.push_back({path, width, height, std::vector<uint8_t>(rgba, rgba + size_t(width) * size_t(height) * 4)});
        return true;
    }
};

}  // namespace engine
