#include "app/Services.h"

#include "app/WindowModule.h"
#include "engine/Log.h"
#include "state/SettingKeys.h"
#include "platform/curl/CurlHttp.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/FileAnalytics.h"
#include "platform/desktop/FolderPlayGames.h"
#include "platform/sqlite/SqliteHandLedger.h"
#include "platform/sqlite/SqlitePrefs.h"
#include "services/LeaderboardManager.h"
#include "state/GS.h"

#ifndef TONK_VERSION
#define TONK_VERSION "dev"
#endif

std::filesystem::path dataDirOf(const AppOptions& options) {
    return options.dataDir.empty() ? platform::DesktopPlatform::defaultDataDir() : std::filesystem::path(options.dataDir);
}

namespace {

// The local play-games service: a folder cloud that lives outside the data folder, so that
// installations can share it.
void installFolderCloud(engine::Services& s, const engine::Settings& settings) {
    platform::FolderPlayGames::Options cloud;
    cloud.cloudDir = settings.get(setting::kCloudDir);
    cloud.leaderboardDir = settings.get(setting::kCloudLeaderboards);
    cloud.playerName = settings.get(setting::kCloudPlayer);
    auto playGames = std::make_unique<platform::FolderPlayGames>(std::move(cloud));
    engine::log::info("play-games cloud folder {}", playGames->cloudDir().string());
    s.playGames = std::move(playGames);
}

}  // namespace

engine::Services makeServices(const AppOptions& options, const engine::Settings& settings) {
    platform::DesktopPlatform::Options p;
    if (!options.dataDir.empty()) {
        // A chosen data folder is a whole installation of its own, cache included.
        p.dataDir = options.dataDir;
        p.cacheDir = std::filesystem::path(options.dataDir) / "cache";
    }
    p.version = TONK_VERSION;
    p.reachability = settings.get(setting::kNetworkReachable, "auto");
    if (p.reachability != "auto" && p.reachability != "yes" && p.reachability != "no") {
        engine::Settings::warnUnusable(setting::kNetworkReachable, p.reachability, "auto, yes or no", "auto");
        p.reachability = "auto";
    }
    // The play-games service is the local folder cloud, so its "app" is there unless switched off,
    // which makes the desktop a phone without the app (the lobby says so at each opening).
    if (settings.getBool(setting::kCloudEnabled, true)) p.installedApps.push_back(LeaderboardManager::kPlayGamesPackage);
    auto platform = std::make_unique<platform::DesktopPlatform>(std::move(p));

    engine::Services s;
    s.prefs = std::make_unique<platform::SqlitePrefs>(platform::SqlitePrefs::inDataDir(platform->dataDir()));
    s.http = std::make_unique<platform::CurlHttp>();
    // A run with a fixed --seed deals from that seed (repeatable), not from fresh seeds.
    s.ledger = std::make_unique<platform::SqliteHandLedger>(
        std::filesystem::path(platform->dataDir()) / platform::SqliteHandLedger::kFileName, options.seed.has_value(),
        platform::SqliteHandLedger::Damaged::SetAside);
    s.analytics = std::make_unique<platform::FileAnalytics>(std::filesystem::path(platform->dataDir()) / "analytics.jsonl");
    // Switched off, there is no play-games service at all: a sign-in asked for anyway fails, as on
    // a phone without the app, and no cloud folder is touched.
    if (!settings.getBool(setting::kCloudEnabled, true)) {
        engine::log::info("play-games service switched off (cloud.enabled)");
    } else {
        installFolderCloud(s, settings);
    }
    // Sound only in the window: headless runs and screenshots stay silent.
    if (!options.headless && options.screenshot.empty()) {
        if (const WindowModule* m = WindowModule::get()) s.audio.reset(m->makeAudio());
    }
    engine::log::info("data folder {}", platform->dataDir());
    if (!settings.all().empty()) engine::log::debug("settings:\n{}", settings.describe());
    s.platform = std::move(platform);
    return s;
}

void announceUnsavedProgress(engine::Engine& engine) {
    auto* store = dynamic_cast<platform::SqlitePrefs*>(&engine.prefs());
    if (!store || !GS::Inst) return;
    engine::Ref<GS> gs = GS::Inst;
    store->setUnsavedHandler([gs](const std::string& message) {
        // Through the game's own toast, on a frame, so that the window's overlay shows it.
        if (GS* g = gs.get()) g->invoke(0, [message] { GS::ShowToastMsg(message, 3); }, "UnsavedProgressToast");
    });
    // A player who starts from the menu sees no log: a save that was damaged and replaced is told.
    if (!store->setAsidePath().empty())
        gs->invoke(0, [] { GS::ShowToastMsg(platform::SqlitePrefs::kReplacedMessage, 3); }, "ReplacedSaveToast");
}
