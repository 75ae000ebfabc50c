#include "platform/desktop/DesktopPlatform.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Settings.h"
#include "platform/PrefsKillLoop.h"
#include "platform/desktop/FolderPlayGames.h"
#include "support/EnvVar.h"

namespace {
namespace fs = std::filesystem;
using platform::DesktopPlatform;
using tonktest::EnvVar;
using tonktest::TempDir;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DesktopPlatform::Options options(const fs::path& data, const fs::path& cache, const std::string& launcher = "",
                                 const std::string& reachability = "auto") {
    DesktopPlatform::Options o;
    o.dataDir = data;
    o.cacheDir = cache;
    if (!launcher.empty()) o.launcher = launcher;
    o.reachability = reachability;
    return o;
}

TEST(DesktopPlatform, FoldersFollowXdgRules) {
    EnvVar home("HOME", "/home/someone");
    {
        EnvVar data("XDG_DATA_HOME", "/xdg/data");
        EnvVar cache("XDG_CACHE_HOME", "/xdg/cache");
        EnvVar state("XDG_STATE_HOME", "/xdg/state");
        EXPECT_EQ(DesktopPlatform::defaultDataDir(), "/xdg/data/tonk");
        EXPECT_EQ(DesktopPlatform::defaultCacheDir(), "/xdg/cache/tonk");
        EXPECT_EQ(DesktopPlatform::defaultStateDir(), "/xdg/state/tonk");
    }
    {
        EnvVar data("XDG_DATA_HOME", nullptr);
        EnvVar cache("XDG_CACHE_HOME", "relative/ignored");
        EnvVar state("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(DesktopPlatform::defaultDataDir(), "/home/someone/.local/share/tonk");
        EXPECT_EQ(DesktopPlatform::defaultStateDir(), "/home/someone/.local/state/tonk");
        EXPECT_EQ(DesktopPlatform::defaultCacheDir(), "/home/someone/.cache/tonk");
    }
}

TEST(DesktopPlatform, WithoutAnAbsoluteHomeTheFoldersFallUnderThePasswordDatabasesHome) {
    const passwd* me = getpwuid(getuid());
    ASSERT_TRUE(me && me->pw_dir && me->pw_dir[0] == '/');
    const fs::path home = me->pw_dir;
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar config("XDG_CONFIG_HOME", nullptr);
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        EnvVar unset("HOME", value);
        EXPECT_EQ(DesktopPlatform::defaultDataDir(), home / ".local/share/tonk");
        EXPECT_EQ(platform::FolderPlayGames::defaultCloudDir(), home / ".local/share/tonk-cloud");
        EXPECT_EQ(engine::Settings::defaultFile(), home / ".config/tonk/settings.json");
    }
}

TEST(DesktopPlatform, InstalledDataIsFoundBesideTheExecutablesFolder) {
    TempDir dir;
    fs::create_directories(dir.path() / "usr" / "bin");
    fs::create_directories(dir.path() / "usr" / "share" / "tonk");
    const fs::path exe = dir.path() / "usr" / "bin" / "tonk";
    EXPECT_EQ(DesktopPlatform::installedDataDir(exe), "") << "no roster: not an installed tree";
    std::ofstream(dir.path() / "usr" / "share" / "tonk" / "robots.json") << "[]";
    EXPECT_EQ(fs::canonical(DesktopPlatform::installedDataDir(exe)), fs::canonical(dir.path() / "usr" / "share" / "tonk"));
    // The build tree's test executables are not installed.
    EXPECT_EQ(DesktopPlatform::installedDataDir(), "");
}

TEST(DesktopPlatform, ChosenFoldersAreCreatedOnDemand) {
    TempDir dir;
    DesktopPlatform p(options(dir.path() / "d" / "e", dir.path() / "c"));
    EXPECT_EQ(p.dataDir(), (dir.path() / "d" / "e").string());
    EXPECT_TRUE(fs::is_directory(p.dataDir()));
    EXPECT_TRUE(fs::is_directory(p.cacheDir()));
}

TEST(DesktopPlatform, OnlyWebAndStoreLinksAreOpenable) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://127.0.0.1/page?a=1&b=2", true},
        {"http://127.0.0.1:8080/x", true},
        {"market://details?id=some.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https://127.0.0.1 b", false},
        {"https://127.0.0.1\nb", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopPlatform::isOpenableUrl(c.url), c.ok) << c.url;
}

// A launcher that writes each argument it gets on its own line.
fs::path recordingLauncher(const fs::path& dir) {
    fs::path script = dir / "launcher";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n";
    chmod(script.c_str(), 0755);
    return script;
}

TEST(DesktopPlatform, OpenUrlPassesTheLinkAsOneLiteralArgument) {
    TempDir dir;
    const fs::path launcher = recordingLauncher(dir.path());
    DesktopPlatform p(options(dir.path(), dir.path(), launcher.string()));
    const std::string url = "https://127.0.0.1/?q=$(touch${IFS}pwned);x=`id`&y='1'";
    p.openUrl(url);
    // Until the launcher has ended, however slowly a loaded machine runs it (the bound only stops a hang).
    for (int i = 0; i < 60000 && p.reapLaunchers() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(readAll(launcher.string() + ".out"), url + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(DesktopPlatform, ALinkWithNoProgramToOpenItSaysSo) {
    TempDir dir;
    DesktopPlatform p(options(dir.path(), dir.path(), (dir.path() / "no-such-launcher").string()));
    std::vector<std::string> toasts;
    p.setToastSink([&](const std::string& t, double) { toasts.push_back(t); });
    p.openUrl("https://127.0.0.1/store");
    EXPECT_EQ(p.reapLaunchers(), 0);
    ASSERT_EQ(toasts.size(), 1u) << "a tap that opens nothing tells the player why";
    EXPECT_EQ(toasts[0], "No program to open links is installed on this computer.");
}

TEST(DesktopPlatform, RefusedLinkStartsNothing) {
    TempDir dir;
    const fs::path launcher = recordingLauncher(dir.path());
    DesktopPlatform p(options(dir.path(), dir.path(), launcher.string()));
    p.openUrl("file:///etc/passwd");
    EXPECT_EQ(p.reapLaunchers(), 0);
    EXPECT_FALSE(fs::exists(launcher.string() + ".out"));
}

TEST(DesktopPlatform, ShareIsLoggedAndTheToastGoesToTheSink) {
    TempDir dir;
    DesktopPlatform p(options(dir.path(), dir.path()));
    std::vector<std::string> toasts;
    p.setToastSink([&](const std::string& t, double) { toasts.push_back(t); });
    p.share("Tonk", "Play with me\n\"now\"", "/tmp/icon.png");
    p.share("Second", "text", "");
    std::ifstream in(p.sharesLog());
    std::string line1, line2;
    std::getline(in, line1);
    std::getline(in, line2);
    auto first = nlohmann::json::parse(line1);
    EXPECT_EQ(first["subject"], "Tonk");
    EXPECT_EQ(first["text"], "Play with me\n\"now\"");
    EXPECT_EQ(first["file"], "/tmp/icon.png");
    EXPECT_EQ(nlohmann::json::parse(line2)["subject"], "Second");
    ASSERT_EQ(toasts.size(), 2u);
}

TEST(DesktopPlatform, ToastsAndVibrationsReachTheirHandlers) {
    TempDir dir;
    DesktopPlatform p(options(dir.path(), dir.path()));
    p.showToast("unheard", 2);  // no sink yet: logged, must not crash
    std::vector<std::pair<std::string, double>> toasts;
    int shakes = 0;
    p.setToastSink([&](const std::string& t, double d) { toasts.emplace_back(t, d); });
    p.setVibrateHandler([&] { ++shakes; });
    p.showToast("No internet", 3);
    p.vibrate();
    p.vibrate();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].first, "No internet");
    EXPECT_EQ(toasts[0].second, 3);
    EXPECT_EQ(shakes, 2);
    EXPECT_EQ(p.vibrations(), 2);
}

TEST(DesktopPlatform, ReachabilityCanBeForced) {
    DesktopPlatform yes(options("/nonexistent", "/nonexistent", "", "yes"));
    DesktopPlatform no(options("/nonexistent", "/nonexistent", "", "no"));
    EXPECT_TRUE(yes.isNetworkReachable());
    EXPECT_FALSE(no.isNetworkReachable());
}

TEST(DesktopPlatform, AnAppIsInstalledWhenADesktopEntryOfItsIdExists) {
    TempDir home, shared;
    fs::create_directories(home.path() / "applications");
    fs::create_directories(shared.path() / "applications");
    std::ofstream(home.path() / "applications" / "org.example.Cards.desktop") << "[Desktop Entry]\n";
    std::ofstream(shared.path() / "applications" / "com.example.games.desktop") << "[Desktop Entry]\n";
    fs::create_directories(shared.path() / "applications" / "folder.desktop");
    EnvVar dataHome("XDG_DATA_HOME", home.path().c_str());
    const std::string dirs = "relative/ignored:" + shared.path().string();
    EnvVar dataDirs("XDG_DATA_DIRS", dirs.c_str());
    DesktopPlatform p(options("/nonexistent", "/nonexistent"));
    struct Case { const char* id; bool installed; };
    const Case cases[] = {
        {"org.example.Cards", true}, {"com.example.games", true}, {"com.example.other", false},
        {"folder", false},  // a folder is no entry
        {"../applications/org.example.Cards", false}, {"com.example.games.desktop", false}, {"", false},
        {".hidden", false}, {"a b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(p.isAppInstalled(c.id), c.installed) << c.id;
}

TEST(DesktopPlatform, AnAppTheDesktopStandsInForIsInstalledWithoutAnEntry) {
    TempDir empty;
    EnvVar dataHome("XDG_DATA_HOME", empty.path().c_str());
    EnvVar dataDirs("XDG_DATA_DIRS", empty.path().c_str());
    auto o = options("/nonexistent", "/nonexistent");
    o.installedApps = {"com.example.play.games"};
    DesktopPlatform p(o);
    EXPECT_TRUE(p.isAppInstalled("com.example.play.games"));
    EXPECT_FALSE(p.isAppInstalled("com.example.play"));
}

}  // namespace
