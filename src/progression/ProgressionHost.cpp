#include "progression/ProgressionHost.h"

#include <limits>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "progression/ProgressionScreen.h"
#include "state/GS.h"

namespace progression_host {
namespace {
// Stand-ins used only while no global state exists (a bare engine in a unit test).
struct Detached {
    int32_t level = 1;
    int64_t chips = 0;
    std::vector<int32_t> pendingLevelUps;
    std::vector<QuestVo> daily, milestones;
};
Detached& detached() {
    static Detached s;
    return s;
}
struct Attached {
    engine::Ref<engine::Component> owner;
    ProgressionScreen* screen = nullptr;
    ProgressionScreen* get() const { return owner.get() ? screen : nullptr; }
};
Attached& slot(ScreenSlot s) {
    static Attached lobbySlot, tableSlot;
    return s == ScreenSlot::Lobby ? lobbySlot : tableSlot;
}
ProgressionScreen* lobby() { return slot(ScreenSlot::Lobby).get(); }
ProgressionScreen* table() { return slot(ScreenSlot::Table).get(); }
}  // namespace

void attachScreen(ScreenSlot s, engine::Ref<engine::Component> owner, ProgressionScreen* screen) {
    slot(s) = Attached{std::move(owner), screen};
}
void detachScreen(ScreenSlot s, const ProgressionScreen* screen) {
    if (slot(s).screen == screen) slot(s) = Attached{};
}

int32_t& currentLevel() {
    if (auto* gs = GS::Inst.get()) return gs->currentLevel;
    return detached().level;
}
int64_t& currentLevelChips() {
    if (auto* gs = GS::Inst.get()) return gs->CurrentLevelChips;
    return detached().chips;
}
std::vector<int32_t>& pendingLevelUps() {
    if (auto* gs = GS::Inst.get()) return gs->pendingLevelUps;
    return detached().pendingLevelUps;
}
std::vector<QuestVo>& dailyQuests() {
    if (auto* gs = GS::Inst.get()) return gs->DailyQuests;
    return detached().daily;
}
std::vector<QuestVo>& mileStoneQuests() {
    if (auto* gs = GS::Inst.get()) return gs->mileStoneQuests;
    return detached().milestones;
}
bool isFirstRun() {
    auto* gs = GS::Inst.get();
    return !gs || gs->isFirst;
}
bool savedByOlderVersion() {
    auto* gs = GS::Inst.get();
    return gs && gs->savedByOlderVersion();
}
void loadState() {
    if (auto* gs = GS::Inst.get()) gs->StartupLoad();
}

std::string formatNumber(int64_t chips) { return GS::FormatNumber(chips); }
void addChips(int64_t chips) {
    if (auto* gs = GS::Inst.get()) gs->addChips(chips);
}
void playSfx(int32_t id) {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(id);
}

engine::Node* popupParent() {
    if (auto* d = lobby()) return &d->progressionPopupParent();
    if (auto* t = table()) return &t->progressionPopupParent();
    return nullptr;
}
bool lobbyOpen() { return lobby() != nullptr; }

bool flyLevelBonus(int64_t chips) {
    if (auto* d = lobby()) return d->flyLevelBonus(chips);
    if (auto* t = table()) return t->flyLevelBonus(chips);
    return false;
}
bool flyQuestBonus(int64_t chips, bool daily) {
    auto* d = lobby();
    return d && d->flyQuestBonus(chips, daily);
}
void levelChanged() {
    if (auto* d = lobby()) d->levelChanged();
}
void questCountChanged() {
    if (auto* d = lobby()) d->questCountChanged();
}

}  // namespace progression_host
