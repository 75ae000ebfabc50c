#include "progression/ProgressionHost.h"

#include "engine/Engine.h"

// Interim bindings until the global state and the host screens are wired in.
namespace progression_host {
namespace {
struct Interim {
    int32_t level = 1;
    int64_t chips = 0;
    std::vector<QuestVo> daily, milestones;
};
Interim& interim() {
    static Interim s;
    return s;
}
}  // namespace

int32_t& currentLevel() { return interim().level; }
int64_t& currentLevelChips() { return interim().chips; }
std::vector<QuestVo>& dailyQuests() { return interim().daily; }
std::vector<QuestVo>& mileStoneQuests() { return interim().milestones; }
bool isFirstRun() { return true; }
double storedVersion() { return 0; }
std::string appVersion() {
    auto* e = engine::Engine::tryGet();
    return e ? e->platform().version() : std::string();
}
std::string formatNumber(int64_t chips) { return std::to_string(chips); }
void addChips(int64_t) {}
void playSfx(int32_t) {}
engine::Node* popupParent() {
    auto* e = engine::Engine::tryGet();
    return e ? &e->sceneRoot() : nullptr;
}
bool lobbyOpen() { return false; }
bool flyLevelBonus(int64_t) { return false; }
bool flyQuestBonus(int64_t, bool) { return false; }
void levelChanged() {}
void questCountChanged() {}

}  // namespace progression_host
