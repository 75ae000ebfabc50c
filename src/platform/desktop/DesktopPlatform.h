#pragma once
// The desktop host: XDG folders, links through xdg-open, and local stand-ins for the phone's
// share sheet, vibration and toasts that the renderer (or a log) picks up.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace platform {

class DesktopPlatform : public engine::Platform {
public:
    using ToastSink = std::function<void(const std::string& text, double duration)>;

    struct Options {
        std::filesystem::path dataDir;    // empty: defaultDataDir()
        std::filesystem::path cacheDir;   // empty: defaultCacheDir()
        std::string product = "Tonk";
        std::string version;
        // "auto" (a network interface other than loopback is up), "yes" or "no".
        std::string reachability = "auto";
        // Program that opens links; found on PATH, run with the link as its only argument.
        std::string launcher = "xdg-open";
        // Package ids of the phone apps this desktop stands in for (the local play-games service).
        std::vector<std::string> installedApps;
    };

    explicit DesktopPlatform(Options options);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // $XDG_DATA_HOME/tonk, or ~/.local/share/tonk.
    static std::filesystem::path defaultDataDir();
    // $XDG_CACHE_HOME/tonk, or ~/.cache/tonk.
    static std::filesystem::path defaultCacheDir();
    // $XDG_STATE_HOME/tonk, or ~/.local/state/tonk: where the log file lives.
    static std::filesystem::path defaultStateDir();
    // The data an installed game ships: <prefix>/share/tonk beside <prefix>/bin/tonk, when
    // `executable` (default: this process's) sits in such a tree; empty otherwise.
    static std::filesystem::path installedDataDir(std::filesystem::path executable = {});
    // Whether a link may be handed to the launcher: http, https or market, no spaces or controls.
    static bool isOpenableUrl(const std::string& url);

    bool isNetworkReachable() const override;
    void openUrl(const std::string& url) override;
    // Appends the share to shares.jsonl in the data folder and tells the player where it went.
    void share(const std::string& subject, const std::string& text, const std::string& filePath) override;
    void vibrate() override;
    void showToast(const std::string& text, double duration) override;
    std::string productName() const override { return options_.product; }
    std::string version() const override { return options_.version; }
    std::string cacheDir() const override;
    std::string dataDir() const override;
    // Whether the desktop has an application of that id: one the desktop stands in for (the local
    // play-games service), or a "<id>.desktop" entry under "applications" in $XDG_DATA_HOME or one
    // of $XDG_DATA_DIRS. Ids that are not plain names (letters, digits, ".", "-", "_") answer false
    // without looking.
    bool isAppInstalled(const std::string& package) const override;
    // The folders searched by isAppInstalled, most personal first.
    static std::vector<std::filesystem::path> applicationDirs();
    // Through the game's PNG writer (libpng), renamed into place.
    bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) override;

    // Where toasts go (the renderer draws them); unset, they are logged.
    void setToastSink(ToastSink sink) { toastSink_ = std::move(sink); }
    // Called on every vibrate() (the renderer shakes the screen); unset, nothing but the count.
    void setVibrateHandler(std::function<void()> fn) { vibrateHandler_ = std::move(fn); }
    int vibrations() const { return vibrations_; }
    // File that share() appends to.
    std::filesystem::path sharesLog() const;
    // Collects launchers that have finished; returns how many are still running.
    int reapLaunchers();

private:
    Options options_;
    ToastSink toastSink_;
    std::function<void()> vibrateHandler_;
    int vibrations_ = 0;
    std::vector<pid_t> launched_;
};

}  // namespace platform
