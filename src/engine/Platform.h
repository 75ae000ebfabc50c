#pragma once
// What the host platform offers the game: links, sharing, vibration, toasts, folders, identity,
// picture files.
#include <cstdint>
#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    // Whether any network is reachable (the platform's reachability flag).
    virtual bool isNetworkReachable() const = 0;
    // Opens a link in the browser or store.
    virtual void openUrl(const std::string& url) = 0;
    // The share sheet: subject, text and one optional attached file.
    virtual void share(const std::string& subject, const std::string& text, const std::string& filePath) = 0;
    virtual void vibrate() = 0;
    // A short native toast; duration in seconds.
    virtual void showToast(const std::string& text, double duration) = 0;
    virtual std::string productName() const = 0;
    virtual std::string version() const = 0;
    // Folder for throw-away files (created on demand).
    virtual std::string cacheDir() const = 0;
    // Folder for the player's saved state.
    virtual std::string dataDir() const = 0;
    // Whether an app with this package id is installed on the device.
    virtual bool isAppInstalled(const std::string& package) const = 0;
    // Writes 8-bit RGBA pixels (rows top to bottom) as a PNG file at `path`, replacing an earlier
    // file whole or not at all; false when it cannot.
    virtual bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) = 0;
};

}  // namespace engine
