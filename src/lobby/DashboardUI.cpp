#include "lobby/DashboardUI.h"

#include "table/HandResume.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "bonus/TimerController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "widgets/Preloader.h"
#include "progression/LevelManager.h"
#include "progression/LevelUpPopup.h"
#include "progression/QuestManager.h"
#include "services/LeaderboardManager.h"
#include "state/GS.h"

engine::Ref<DashboardUI> DashboardUI::Inst;

namespace {
const char* const kNotEnoughChips = "You do not have enough chips to play!";
constexpr int kCoinCount = 14;
constexpr float kBonusRestY = 25;
constexpr float kBonusRaisedY = 50;
}  // namespace

void DashboardUI::awake() {
    Inst = ref<DashboardUI>();
    lobbyui::setPopupHost(&node());
    progression_host::attachScreen(progression_host::ScreenSlot::Lobby, ref<engine::Component>(), this);
    auto self = ref<DashboardUI>();
    if (GS* gs = GS::Inst.get())
        walletListener_ = gs->onWalletChanged.connect([self](int64_t) {
            if (auto* d = self.get(); d && d->counting_ == 0) d->SetuserDetail();
        });
    if (GS* gs = GS::Inst.get())
        profileListener_ = gs->onProfileChanged.connect([self] {
            if (auto* d = self.get()) d->SetuserDetail();
        });
    if (TimerController* timer = TimerController::Inst.get())
        timersListener_ = timer->onTimersChanged.connect([self] {
            if (auto* d = self.get()) d->ShowMagicTimers();
        });
}

void DashboardUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
    progression_host::detachScreen(progression_host::ScreenSlot::Lobby, this);
    if (GS* gs = GS::Inst.get()) {
        gs->onWalletChanged.disconnect(walletListener_);
        gs->onProfileChanged.disconnect(profileListener_);
    }
    if (TimerController* timer = TimerController::Inst.get()) timer->onTimersChanged.disconnect(timersListener_);
}

namespace {
// The lobby's flight counts in 32-bit chips; larger rewards are credited without it.
bool fitsFlight(int64_t chips) { return chips >= 0 && chips <= std::numeric_limits<int32_t>::max(); }
}  // namespace

bool DashboardUI::flyLevelBonus(int64_t chips) {
    if (!fitsFlight(chips)) return false;
    PathAnimation(static_cast<int32_t>(chips), _levelpath);
    return true;
}

bool DashboardUI::flyQuestBonus(int64_t chips, bool daily) {
    if (!fitsFlight(chips)) return false;
    PathAnimation(static_cast<int32_t>(chips), daily ? _questpath : _achivPath);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lobby opening

void DashboardUI::start() {
    Inst = ref<DashboardUI>();
    GS* gs = GS::Inst.get();
    TimerController* timer = TimerController::Inst.get();
    // Once per calendar day, stored with the quests it resets.
    if (timer && timer->takeDailyQuestReset())
        if (auto* q = QuestManager::Inst.get()) {
            if (gs) gs->StartupLoad();  // the reset and its save act on the loaded state (loads once)
            q->ResetDailyQuest();
            if (gs) gs->SavePlayerInfo();
        }

    ShowMagicTimers();
    SetuserDetail();
    BuildCoinPaths();

    if (!gs) return;
    LevelManager* levels = LevelManager::Inst.get();
    if (gs->fromSplash) {
        FreshInstall();
        if (timer && timer->isAbleToCollect()) if (gs->rouletePrefeb) gs->rouletePrefeb(node());
        // A hand's end the last run recorded and did not save is put back first: what it paid,
        // a level's bonus among it, is then not owed any more.
        hand_resume::repairLostEnd(*gs, engine::app().ledger());
        // A level-up an earlier run ended before announcing is announced (and paid) now.
        if (levels && levels->isLevelUp) levels->displayLevelUpScreen();
        else if (PromotionalEligible()) ShowPromotional();
        // A hand the last run left unfinished: the question comes last, on top of the rest.
        hand_resume::offer(node());
    } else {
        if (auto* lb = LeaderboardManager::Inst.get()) lb->WriteUpdateData();
        if (levels && levels->isLevelUp) {
            levels->displayLevelUpScreen();
        } else if (PromotionalEligible()) {
            ShowPromotional();
        } else if (engine::Random::range(0, 100) < 20 && !gs->_moreGames.empty()) {
            gs->OpenMoreGames(node());
        } else if (engine::Random::range(0, 100) <= 14 && !engine::app().prefs().hasKey("rate")) {
            gs->FabricCustomeEvents("RateUs");
            if (gs->rateUsPrefeb) gs->rateUsPrefeb(node());
        }
    }
    gs->fromSplash = false;
    gs->isLossgame = false;
}

bool DashboardUI::PromotionalEligible() const {
    GS* gs = GS::Inst.get();
    if (!gs || !gs->promotionalDetail || !GS::internetAvail()) return false;
    const auto& p = *gs->promotionalDetail;
    if (engine::Random::range(0, 100) >= p.prob) return false;
    return !p._promMainTex.empty() && !p._closeTex.empty() && p.displayCount <= 0;
}

void DashboardUI::ShowPromotional() {
    GS* gs = GS::Inst.get();
    GS::FabricCustomeEvents("Promotional");
    if (gs->prompPrefeb) gs->prompPrefeb(node());
    gs->promotionalDetail->displayCount += 1;
}

void DashboardUI::FreshInstall() {
    GS* gs = GS::Inst.get();
    auto& prefs = engine::app().prefs();
    if (!GS::isAppInstall(LeaderboardManager::kPlayGamesPackage)) {
        const int count = prefs.getInt("GplusCount", 0);
        if (count % 5 == 0) gs->ShowToastMsg("Google play games required for save your game progress and data.", 2);
        prefs.setInt("GplusCount", count + 1);
        prefs.flush();
    } else if (prefs.hasKey("playgames")) {
        if (prefs.getInt("playgames", 0) == 1) gs->AuthenticateGPG();
    } else if (prefs.hasKey("sound")) {
        gs->AuthenticateGPG();
    } else {
        AlertUI::Open(node(), "Google play SignIn",
                      "Sign in with your Google play games account to safeguard your progress of game data,\n"
                      "Do it later from settings.",
                      {5, 6});
    }
}

// ---------------------------------------------------------------------------------------------
// Header, badges, level bar

void DashboardUI::SetuserDetail() {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    if (auto* p = profilePic.get()) p->sprite = gs->profilePic;
    if (auto* t = userChip.get()) t->text = GS::FormatNumber(gs->myProfile.userChip);
    if (auto* t = userName.get()) t->text = gs->myProfile.UserName;
    if (auto* lb = LeaderboardManager::Inst.get()) lb->AuthenticateANDReport(gs->myProfile.userChip);
    if (auto* q = QuestManager::Inst.get()) SetBadges(q->GetQuestCount(), q->GetAchiCount());
    cancelInvoke("UpdateLevelProgress");
    invoke(0.1, [this] { UpdateLevelProgress(); }, "UpdateLevelProgress");
}

void DashboardUI::UpdateQuestCount() {
    if (auto* q = QuestManager::Inst.get()) SetBadges(q->PendingClaimCountQuest, q->PendingClaimCountAchi);
}

void DashboardUI::SetBadges(int quests, int achievements) {
    auto set = [](const engine::Ref<engine::Text>& ref, int count) {
        engine::Text* t = ref.get();
        if (!t) return;
        t->text = std::to_string(count);
        if (engine::Node* parent = t->node().parent()) parent->setActive(count > 0);
    };
    set(questCountText, quests);
    set(achivCountText, achievements);
}

void DashboardUI::UpdateLevelProgress() {
    LevelManager* lm = LevelManager::Inst.get();
    if (!lm) return;
    if (auto* t = levelText.get()) t->text = std::to_string(lm->CurrentLevelData.Level);
    engine::Image* bar = ProgressBar.get();
    if (!bar) return;
    engine::tween::cancelAll(bar->node());
    const float target = static_cast<float>(lm->GetLevelPer()) / 100.0f;
    bar->fillAmount = 0;
    auto barRef = ProgressBar;
    engine::tween::value(bar->node(), 0.0f, target, 0.5, [barRef](float v) {  // ValueUpdateAlpha
        if (auto* b = barRef.get()) b->fillAmount = v;
    }).setEase(engine::Ease::OutExpo);
}

// ---------------------------------------------------------------------------------------------
// Play entries

int32_t DashboardUI::fetchAutoassignChipToPlay() const {
    GS* gs = GS::Inst.get();
    if (!gs) return 0;
    return AutoassignIndex(gs->myProfile.userChip, gs->privateBoot.data(), static_cast<int32_t>(gs->privateBoot.size()));
}

int32_t DashboardUI::AutoassignIndex(int64_t b, const int64_t* boots, int32_t count) {
    const int64_t m = b <= 50000 ? 20 : (b <= 1000000 ? 15 : 10);
    for (int32_t i = count - 1; i >= 0; --i)
        if (b >= m * boots[i]) return i;
    return 0;
}

void DashboardUI::OnDashboardPlayClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->PlaySFX(0);
    const bool needsChips = command == "private" || command == "knock" || command == "noknock";
    if (needsChips && !(gs->myProfile.userChip > gs->privateBoot[0])) {
        AlertUI::Open(node(), "Alert", kNotEnoughChips, {2});
        return;
    }
    if (command == "private") {
        if (gs->privatePrefeb) gs->privatePrefeb(node());
    } else if (command == "knock" || command == "noknock") {
        Preloader::SetIfPresent(true);
        gs->boot_amount = gs->privateBoot[fetchAutoassignChipToPlay()];
        gs->_gameMode = command == "knock" ? gameMode::Classic : gameMode::NoKnock;
        gs->tableStrength.reset();  // the robots of the setting
        invoke(engine::Random::range(0.3f, 0.5f), [] {
            if (auto* g = GS::Inst.get()) g->LoadPlayScene();
        }, "LoadPlayScene");
    } else if (command == "playontable") {
        if (gs->playonTablePrefeb) gs->playonTablePrefeb(node());
    } else if (command == "hilo") {
        if (gs->hiLoPrefeb) gs->hiLoPrefeb(node());
    }
}

// ---------------------------------------------------------------------------------------------
// Menu entries

void DashboardUI::OnDashboardBtnClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    gs->PlaySFX(0);
    if (command == "quest" || command == "achievement") {
        IsQuest = command == "quest";
        if (gs->questPopup) gs->questPopup(node(), IsQuest);
    } else if (command == "profile") {
        if (gs->profilePrefeb) gs->profilePrefeb(node());
    } else if (command == "setting") {
        if (gs->settingPrefeb) gs->settingPrefeb(node());
    } else if (command == "rules") {
        if (gs->helpPrefeb) gs->helpPrefeb(node());
    } else if (command == "leaderboard") {
        AlertUI::OpenLeaderboard(node());
    } else if (command == "bonus") {
        ShowHideCollectBonus(false);
    } else if (command == "share") {
        auto& platform = engine::app().platform();
        platform.share(platform.productName() + platform.version(), gs->_shareTxt + gs->getShareRateUrl(),
                       gs->GameIconPath);
    } else if (command == "rate") {
        // Nothing is rated here yet: no thanks, only why no page opened.
        if (!lobbyui::openRateLink()) GS::ShowToastMsg(lobbyui::kNoStorePage, 2);
    } else if (command == "moregame") {
        gs->OpenMoreGames(node());
    } else if (command == "getchips") {
        if (gs->FreeChips) gs->FreeChips(node());
    }
    std::string event = command;
    std::transform(event.begin(), event.end(), event.begin(), [](unsigned char c) { return std::toupper(c); });
    gs->FabricCustomeEvents(event);
}

// ---------------------------------------------------------------------------------------------
// Collect bonus

void DashboardUI::ShowMagicTimers() {
    TimerController* timer = TimerController::Inst.get();
    if (!timer) return;
    if (timer->_time > 0) {
        if (auto* b = _bonusObj.get()) b->setActive(false);
        if (auto* t = bonus_txt.get()) t->text = timer->CollectTimer;
    } else {
        if (auto* b = _bonusObj.get()) b->setActive(true);
        if (auto* t = bonus_txt.get()) t->text.clear();
        if (!isopen) {
            isopen = true;
            ShowHideCollectBonus(true);
        }
    }
}

void DashboardUI::SetBonusButtonY(float y) {  // ValueUpdate
    if (auto* n = bonusBtnObj.get()) {
        engine::Vec3 p = n->localPosition();
        n->setLocalPosition({p.x, y, p.z});
    }
}

void DashboardUI::ShowHideCollectBonus(bool isShow) {
    if (isShow) {
        engine::Node* n = bonusBtnObj.get();
        if (!n) return;
        auto self = ref<DashboardUI>();
        engine::tween::value(*n, kBonusRestY, kBonusRaisedY, 0.5, [self](float v) {
            if (auto* d = self.get()) d->SetBonusButtonY(v);
        }).setEase(engine::Ease::InExpo).setOnComplete([self] {
            if (auto* d = self.get()) d->EnableParticle();
        });
    } else {
        if (auto* b = bonusBtn.get()) b->interactable = false;
        if (auto* b = bonusBtn1.get()) b->interactable = false;
        onCollectChip();
    }
}

void DashboardUI::EnableParticle() {
    if (auto* b = bonusBtn.get()) b->interactable = true;
    if (auto* b = bonusBtn1.get()) b->interactable = true;
    if (auto* s = shineEffect.get()) s->setActive(true);
}

void DashboardUI::onCollectChip() {
    if (!isopen) return;
    isopen = false;
    TimerController* timer = TimerController::Inst.get();
    GS* gs = GS::Inst.get();
    if (!timer || !gs || timer->_time > 0) return;
    timer->_time = 1;
    PathAnimation(gs->respective_chips[timer->_index], _bonuspath);
    timer->AfterCollectChipStartTimer();
    invoke(3.2, [this] { ChangeStoreChipFade(); }, "ChangeStoreChipFade");
}

void DashboardUI::ChangeStoreChipFade() {
    if (auto* s = shineEffect.get()) s->setActive(false);
    invoke(0.3, [this] {
        engine::Node* n = bonusBtnObj.get();
        if (!n) return;
        auto self = ref<DashboardUI>();
        engine::tween::value(*n, kBonusRaisedY, kBonusRestY, 0.5, [self](float v) {
            if (auto* d = self.get()) d->SetBonusButtonY(v);
        }).setEase(engine::Ease::InExpo);
    });
}

// ---------------------------------------------------------------------------------------------
// Coin flights

std::vector<engine::Vec3> DashboardUI::BuildPath(const std::vector<engine::Ref<engine::Node>>& markers) {
    // The lobby is drawn on the canvas itself, so a marker's screen point and its point on the lobby's
    // plane are the same canvas position.
    std::vector<engine::Vec3> points;
    for (const auto& m : markers)
        if (auto* n = m.get()) points.push_back(n->position());
    if (points.size() != 4 || points.size() != markers.size()) return {};
    return GS::AddCurve(points, 20);
}

void DashboardUI::BuildCoinPaths() {
    _bonuspath = BuildPath(_curvebonusRef);
    _questpath = BuildPath(_curvequestRef);
    _achivPath = BuildPath(_curveAchivRef);
    _levelpath = BuildPath(_curveLevelRef);
}

void DashboardUI::PathAnimation(int32_t chips, std::vector<engine::Vec3> path) {
    CurrveCoinAnimations(chips, std::move(path));
}

void DashboardUI::CurrveCoinAnimations(int32_t chips, std::vector<engine::Vec3> path) {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    const float from = static_cast<float>(gs->myProfile.userChip);
    const float to = static_cast<float>(gs->myProfile.userChip + chips);
    if (auto* a = _StartAdding.get()) a->setTrigger("Start");
    auto counter = userChip;
    auto anim = _StartAdding;
    auto self = ref<DashboardUI>();
    engine::tween::value(node(), from, to, 2.0, [counter](float v) {  // CollectValueUpdate
        if (auto* t = counter.get()) t->text = GS::FormatNumber(static_cast<int64_t>(v));
    }).setEase(engine::Ease::OutExpo).setOnComplete([anim, self] {  // StopAnim
        if (auto* a = anim.get()) a->setTrigger("Stop");
        // The last count-up to end shows the wallet as it is now: chips it gained or paid while
        // the counter counted (a stake, another reward) are not lost from the header.
        if (auto* d = self.get(); d && --d->counting_ == 0)
            if (auto* t = d->userChip.get())
                if (GS* g = GS::Inst.get()) t->text = GS::FormatNumber(g->myProfile.userChip);
    });
    // The counter counts up on its own; the wallet hook must not jump it to the end first.
    ++counting_;
    gs->addChips(chips);
    startCoroutine(CoinCollectAnimation(std::move(path)));
    ShowToastDASHBOARD(chips, 2);
}

void DashboardUI::ShowToastDASHBOARD(int64_t chips, float /*wait*/) {
    if (auto* gs = GS::Inst.get()) gs->startCoroutine(gs->ShowCustomToastMessage(chips, 2));
}

engine::Node& DashboardUI::MakeCoin() {
    engine::Image& img = lobbyui::image(node(), "Coin", LobbyArt::kCoin, {64, 64}, {0, 0, 0});
    img.raycastTarget = false;
    return img.node();
}

engine::Task DashboardUI::CoinCollectAnimation(std::vector<engine::Vec3> path) {
    if (path.empty()) co_return;
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(2);
    for (int c = kCoinCount; c > 0; --c) {
        engine::Node& coin = MakeCoin();
        coin.setPosition(path.front());
        coin.setLocalScale({0.5f, 0.5f, 0.5f});
        auto coinRef = coin.ref();
        const bool last = c == 1;
        engine::tween::movePath(coin, path, 2.0).setEase(engine::Ease::OutExpo).setFlight();
        engine::tween::scale(coin, {0.22f, 0.22f, 0.22f}, 2.0).setEase(engine::Ease::OutExpo).setOnComplete(
            [coinRef, last] {
                if (last) FinishAnimLast(coinRef.get());
                else FinishAnim(coinRef.get());
            });
        engine::tween::rotateLocal(coin, {0, 80, 0}, 0.4).setEase(engine::Ease::InExpo).setOnComplete([coinRef] {
            FinishRotate(coinRef.get());
        });
        co_await engine::waitGame(0.1);
    }
}

void DashboardUI::FinishRotate(engine::Node* coin) {
    if (coin) engine::tween::rotateLocal(*coin, {0, 0, 0}, 0.8).setEase(engine::Ease::OutExpo);
}

void DashboardUI::FinishAnim(engine::Node* coin) {
    if (coin) coin->destroy();
}

void DashboardUI::FinishAnimLast(engine::Node* coin) {
    if (coin) coin->destroy();
    if (auto* p = LevelUpPopup::Inst.get()) p->DestroyScreen();
}
