#include "progression/ProgressionHost.h"

#include <limits>

#include "engine/Engine.h"
#include "lobby/DashboardUI.h"
#include "progression/ChipMath.h"
#include "state/GS.h"
#include "table/PlayUI.h"

namespace progression_host {
namespace {
// Stand-ins used only while no global state exists (a bare engine in a unit test).
struct Detached {
    int32_t level = 1;
    int64_t chips = 0;
    std::vector<QuestVo> daily, milestones;
};
Detached& detached() {
    static Detached s;
    return s;
}
DashboardUI* lobby() { return DashboardUI::Inst.get(); }
PlayUI* table() { return PlayUI::Inst.get(); }
}  // namespace

int32_t& currentLevel() {
    if (auto* gs = GS::Inst.get()) return gs->currentLevel;
    return detached().level;
}
int64_t& currentLevelChips() {
    if (auto* gs = GS::Inst.get()) return gs->CurrentLevelChips;
    return detached().chips;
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
double storedVersion() {
    auto* gs = GS::Inst.get();
    return gs ? gs->version : 0.0;
}
double appVersion() {
    auto* e = engine::Engine::tryGet();
    return e ? GS::VersionNumber(e->platform().version()) : 0.0;
}
void loadState() {
    if (auto* gs = GS::Inst.get()) gs->StartupLoad();
}

std::string formatNumber(int64_t chips) { return GS::FormatNumber(chips); }
void addChips(int64_t chips) {
    auto* gs = GS::Inst.get();
    if (!gs) return;
    gs->myProfile.userChip = chip_math::add(gs->myProfile.userChip, chips);
    if (auto* d = lobby()) d->SetuserDetail();
}
void playSfx(int32_t id) {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(id);
}

engine::Node* popupParent() {
    if (auto* d = lobby()) return &d->node();
    if (auto* t = table()) return &t->node();
    return nullptr;
}
bool lobbyOpen() { return lobby() != nullptr; }

namespace {
// The lobby's flight counts in 32-bit chips; larger rewards are credited without it.
bool fitsFlight(int64_t chips) { return chips >= 0 && chips <= std::numeric_limits<int32_t>::max(); }
}  // namespace

bool flyLevelBonus(int64_t chips) {
    if (auto* d = lobby()) {
        if (!fitsFlight(chips)) return false;
        d->PathAnimation(static_cast<int32_t>(chips), d->_levelpath);
        return true;
    }
    if (auto* t = table()) {
        t->PathAnimation(chips, t->_levelpath);
        return true;
    }
    return false;
}
bool flyQuestBonus(int64_t chips, bool daily) {
    auto* d = lobby();
    if (!d || !fitsFlight(chips)) return false;
    d->PathAnimation(static_cast<int32_t>(chips), daily ? d->_questpath : d->_achivPath);
    return true;
}
void levelChanged() {
    if (auto* d = lobby()) d->UpdateLevelProgress();
}
void questCountChanged() {
    if (auto* d = lobby()) d->UpdateQuestCount();
}

}  // namespace progression_host
