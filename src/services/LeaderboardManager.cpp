#include "services/LeaderboardManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Settings.h"
#include "state/SettingKeys.h"

engine::Ref<LeaderboardManager> LeaderboardManager::Inst;

LeaderboardManager& LeaderboardManager::ensure() {
    if (auto* m = Inst.get()) return *m;
    auto& node = engine::app().sceneRoot().createChild("LeaderboardManager");
    return node.addComponent<LeaderboardManager>();
}

void LeaderboardManager::awake() {
    Inst = ref<LeaderboardManager>();
    node().dontDestroyOnLoad();
    leaderBoardID = engine::Settings::current().get(setting::kLeaderboardId);
}

void LeaderboardManager::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

// No play-games service is attached yet: sign-in attempts are only logged.
void LeaderboardManager::AuthenticateGplusService() {
    ++signInRequests;
    engine::log::debug("play-games sign-in: no service attached");
}

void LeaderboardManager::WriteUpdateData() {}

void LeaderboardManager::AuthenticateANDReport(int64_t) {}

void LeaderboardManager::AuthenticateANDShowLeaderboard() {}
